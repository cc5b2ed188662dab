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

// Runs below kCopiedFillWords, the way the C library's memset writes short
// lengths: one block of stores from each end, overlapping in the middle, so
// the only branches are on the length's size class, never a loop whose trip
// count changes from run to run.
inline void FillShortRun(uint32_t* first, size_t count, uint32_t value) {
  // Sixteen-byte copies of one quad: every compiler keeps it in a register.
  const uint32_t quad[4] = {value, value, value, value};
  const auto storeQuads = [&quad](uint32_t* at, size_t quads) {
    for (size_t i = 0; i < quads; ++i) std::memcpy(at + 4 * i, quad, sizeof quad);
  };
  uint32_t* const end = first + count;
  if (count >= 32) {
    storeQuads(first, 8);
    storeQuads(end - 32, 8);
  } else if (count >= 16) {
    storeQuads(first, 4);
    storeQuads(end - 16, 4);
  } else if (count >= 8) {
    storeQuads(first, 2);
    storeQuads(end - 8, 2);
  } else if (count >= 4) {
    storeQuads(first, 1);
    storeQuads(end - 4, 1);
  } else if (count > 0) {
    first[0] = value;
    first[count / 2] = value;
    end[-1] = value;
  }
}

// FillWords for a non-zero value below the streaming size.
inline void FillWordsCached(uint32_t* first, size_t count, uint32_t value) {
  if (count < kCopiedFillWords) {
    FillShortRun(first, count, value);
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
