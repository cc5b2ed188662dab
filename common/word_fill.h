// Filling runs of 32-bit words with one value, as fast as the C library's
// memset fills bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace velmoor {

// Fills from this many words on are widened by copying: the C library's copy
// uses the widest stores the processor has, which a portable word loop
// cannot, and it does not depend on how the compiler happened to lay out
// that loop.
inline constexpr size_t kCopiedFillWords = 64;
// The copies take their source from the start of the run and double up to
// this block. Copies this long get the C library's string-instruction path,
// which writes whole cache lines without reading them first (4 KiB copies
// ran 0.7 times as fast as memset over 8 MiB, 128 KiB copies 0.96 times);
// the block is the source of every later copy, so it stays small enough for
// the second-level cache.
inline constexpr size_t kCopyBlockWords = 32768;  // 128 KiB

// A fill larger than the last-level cache is written around the caches, as
// memset does, so no line is read first; a smaller one stays in the cache,
// where the next writer or reader finds it. Fills below this size are never
// streamed, whatever the cache size.
inline constexpr size_t kNeverStreamedBelowWords = size_t{1} << 18;  // 1 MiB

// The length from which FillWords streams: the last-level cache's size as
// the platform reports it, read once.
size_t StreamedFillWords();

// Writes `count` copies of `value` around the caches where the processor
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

// FillShortRun for `rows` runs of the same length, `stride` words apart:
// the size class is chosen once for all of them.
inline void FillShortRuns(uint32_t* first, size_t stride, size_t rows, size_t count, uint32_t value) {
  const uint32_t quad[4] = {value, value, value, value};
  const auto eachRow = [&](auto&& fillRow) {
    for (size_t r = 0; r < rows; ++r) fillRow(first + r * stride);
  };
  const auto bothEnds = [&](auto quadsConstant) {
    constexpr size_t kQuads = decltype(quadsConstant)::value;
    eachRow([&](uint32_t* at) {
      for (size_t i = 0; i < kQuads; ++i) std::memcpy(at + 4 * i, quad, sizeof quad);
      for (size_t i = 0; i < kQuads; ++i) std::memcpy(at + count - 4 * kQuads + 4 * i, quad, sizeof quad);
    });
  };
  if (count >= 32) {
    bothEnds(std::integral_constant<size_t, 8>{});
  } else if (count >= 16) {
    bothEnds(std::integral_constant<size_t, 4>{});
  } else if (count >= 8) {
    bothEnds(std::integral_constant<size_t, 2>{});
  } else if (count >= 4) {
    bothEnds(std::integral_constant<size_t, 1>{});
  } else if (count > 0) {
    eachRow([&](uint32_t* at) {
      at[0] = value;
      at[count / 2] = value;
      at[count - 1] = value;
    });
  }
}

// FillWords through the caches.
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

// How a fill writes its words.
enum class WordStores {
  kCached,    // through the caches
  kStreamed,  // around them, where the processor allows it
};

// The stores for a fill of `words` words: streamed when they would not fit
// in the last-level cache.
inline WordStores StoresForFill(size_t words) {
  return words >= kNeverStreamedBelowWords && words >= StreamedFillWords() ? WordStores::kStreamed : WordStores::kCached;
}

// Writes `count` copies of `value` with the given stores; 0 goes through
// memset itself, which makes the same choice.
inline void FillWordsWith(WordStores stores, uint32_t* first, size_t count, uint32_t value) {
  if (value == 0) {
    std::memset(first, 0, count * sizeof(uint32_t));
  } else if (stores == WordStores::kStreamed) {
    StreamWords(first, count, value);
  } else {
    FillWordsCached(first, count, value);
  }
}

// FillWords for runs long enough to be streamed.
void FillLongWords(uint32_t* first, size_t count, uint32_t value);

// Writes `count` copies of `value`, streamed when they would not fit in the
// last-level cache.
inline void FillWords(uint32_t* first, size_t count, uint32_t value) {
  if (value == 0) {
    std::memset(first, 0, count * sizeof(uint32_t));
  } else if (count >= kNeverStreamedBelowWords) {
    FillLongWords(first, count, value);
  } else {
    FillWordsCached(first, count, value);
  }
}

}  // namespace velmoor
