// Runs `work` on up to `threads` threads (the caller's among them) and
// returns when all are done. Work is meant to be taken from a shared
// counter, so a thread that cannot be started only makes the others do
// more; nothing is lost.
#pragma once

#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace velmoor {

template <typename Work>
void RunOnThreads(unsigned threads, Work&& work) {
  std::vector<std::thread> helpers;
  // Room for all first: a vector growing while threads run could throw and
  // destroy threads not yet joined, which ends the process.
  if (threads > 1) helpers.reserve(threads - 1);
  for (unsigned t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the system gives no more threads; those running share the work
    } catch (const std::bad_alloc&) {
      break;  // nor the memory to start one
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace velmoor
