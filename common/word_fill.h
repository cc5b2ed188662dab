// Filling runs of 32-bit words with one value, as fast as the C library's
// memset fills bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velmoor {

// Fills from this many words on are widened by copying: the C library's copy
// uses the widest stores the processor has, which a portable word loop
// cannot, and it does not depend on how the compiler happened to lay out
// that loop.
inline constexpr size_t kCopiedFillWords = 64;
inline constexpr size_t kCopyBlockWords = 1024;  // 4 KiB, stays in the first-level cache
// Fills from this size on are larger than most last-level caches; they are
// written around the caches, as memset does, so no line is read first.
inline constexpr size_t kStreamedFillWords = size_t{4} << 20;  // 16 MiB

// The same fill as FillWords, written around the caches where the processor
// allows it (one file per instruction set).
void StreamWords(uint32_t* first, size_t count, uint32_t value);

// FillWords for a non-zero value below the streaming size.
inline void FillWordsCached(uint32_t* first, size_t count, uint32_t value) {
  if (count < 4) {
    for (size_t i = 0; i < count; ++i) first[i] = value;
    return;
  }
  if (count < kCopiedFillWords) {
    // Four words at a time, the last four overlapping what came before: no
    // tail loop whose length changes from one run to the next.
    const uint32_t quad[4] = {value, value, value, value};
    uint32_t* const last = first + (count - 4);
    for (uint32_t* p = first; p < last; p += 4) std::memcpy(p, quad, sizeof quad);
    std::memcpy(last, quad, sizeof quad);
    return;
  }
  size_t filled = kCopiedFillWords;
  std::fill_n(first, filled, value);
  while (filled < count) {
    const size_t chunk = std::min({filled, kCopyBlockWords, count - filled});
    std::memcpy(first + filled, first, chunk * sizeof(uint32_t));
    filled += chunk;
  }
}

// Writes `count` copies of `value`; 0 goes through memset itself.
inline void FillWords(uint32_t* first, size_t count, uint32_t value) {
  if (value == 0) {
    std::memset(first, 0, count * sizeof(uint32_t));
  } else if (count >= kStreamedFillWords) {
    StreamWords(first, count, value);
  } else {
    FillWordsCached(first, count, value);
  }
}

}  // namespace velmoor
