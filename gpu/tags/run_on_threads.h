// Runs `work` on up to `threads` threads (the caller's among them) and
// returns when all are done. Work is meant to be taken from a shared
// counter, so a thread that cannot be started only makes the others do
// more; nothing is lost.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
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

// Threads for one memory-bound pass of a call (reading a file out of the
// page cache, a large copy, a counting pass): a few reach memory bandwidth,
// more only compete for it.
inline unsigned MemoryBoundThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 8u); }

// How many parts of at least `perPart` items `total` items make, at most
// `threads` and at least one.
inline size_t PartCount(size_t total, size_t perPart, unsigned threads) {
  return std::clamp<size_t>(total / perPart, 1, std::max(threads, 1u));
}

// Splits [0, total) into `parts` contiguous ranges and calls
// work(part, first, end) once for each, one thread a part (the caller's
// among them); on the calling thread alone when there is one part.
template <typename Work>
void RunInParts(size_t total, size_t parts, Work&& work) {
  if (parts <= 1) {
    work(size_t{0}, size_t{0}, total);
    return;
  }
  std::atomic<size_t> nextPart{0};
  RunOnThreads(static_cast<unsigned>(parts), [&] {
    for (size_t part; (part = nextPart.fetch_add(1)) < parts;) work(part, total * part / parts, total * (part + 1) / parts);
  });
}

}  // namespace velmoor
