// A large copy split over a few threads: one thread moves tens of megabytes
// well below memory bandwidth, most of all into memory it faults in as it
// writes. Used for the scorer's copies into and out of the driver's buffers.
#pragma once

#include <cstddef>
#include <cstring>

#include "gpu/tags/run_on_threads.h"

namespace velmoor {

// Each thread of a copy moves at least this much: below it, starting a
// thread costs more than it saves.
inline constexpr size_t kCopyBytesPerThread = size_t{8} << 20;

// Copies `bytes` from `from` to `to` (which do not overlap), on up to
// `threads` threads. Throws only std::bad_alloc.
inline void CopyOnThreads(void* to, const void* from, size_t bytes, unsigned threads = MemoryBoundThreads()) {
  RunInParts(bytes, PartCount(bytes, kCopyBytesPerThread, threads), [&](size_t, size_t first, size_t end) {
    std::memcpy(static_cast<unsigned char*>(to) + first, static_cast<const unsigned char*>(from) + first, end - first);
  });
}

}  // namespace velmoor
