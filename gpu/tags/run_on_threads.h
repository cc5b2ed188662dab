// Runs `work` on up to `threads` threads (the caller's among them) and
// returns when all are done. Work is meant to be taken from a shared
// counter, so a thread that cannot be started only makes the others do
// more; nothing is lost.
#pragma once

#include <system_error>
#include <thread>
#include <vector>

namespace velmoor {

template <typename Work>
void RunOnThreads(unsigned threads, Work&& work) {
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the system gives no more threads; those running share the work
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace velmoor
