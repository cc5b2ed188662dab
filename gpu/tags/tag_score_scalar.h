// The one-record-at-a-time kernel, included by each kernel file that builds
// it for a different instruction set. Internal linkage, so every file keeps
// the copy its own flags compiled.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "gpu/tags/tag_index_format.h"

namespace velmoor {
namespace {

inline uint32_t HighestScoreOneByOne(const std::byte* records, size_t count, uint64_t query) noexcept {
  // Four running maxima, so that no record waits on the one before.
  uint32_t best[4] = {};
  size_t i = 0;
  for (; i + 4 <= count; i += 4)
    for (size_t lane = 0; lane < 4; ++lane)
      best[lane] = std::max(
          best[lane],
          static_cast<uint32_t>(std::popcount(LoadLe64(records + (i + lane) * kTagIndexRecordSize + kTagRecordMaskOffset) & query)));
  for (; i < count; ++i)
    best[0] =
        std::max(best[0], static_cast<uint32_t>(std::popcount(LoadLe64(records + i * kTagIndexRecordSize + kTagRecordMaskOffset) & query)));
  return std::max(std::max(best[0], best[1]), std::max(best[2], best[3]));
}

}  // namespace
}  // namespace velmoor
