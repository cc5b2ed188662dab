// The one-record-at-a-time scoring loop, included by each kernel file that
// builds it for a different instruction set. Internal linkage, so every
// file keeps the copy its own flags compiled.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "gpu/tags/tag_index_format.h"

namespace velmoor {
namespace {

inline void ScoreRecordsOneByOne(const std::byte* records, size_t count, uint64_t query, uint8_t* scores) noexcept {
  for (size_t i = 0; i < count; ++i)
    scores[i] = static_cast<uint8_t>(std::popcount(LoadLe64(records + i * kTagIndexRecordSize + kTagRecordMaskOffset) & query));
}

}  // namespace
}  // namespace velmoor
