// The x86-64 kernels (tag_score_kernels.h), each compiled with its own flags.
#pragma once

#include "gpu/tags/tag_score_kernels.h"

namespace velmoor {

// Built with the POPCNT instruction.
void ScoreTagRecordsPopcnt(const std::byte* records, size_t count, uint64_t query, uint8_t* scores) noexcept;
// Built with AVX2 (and POPCNT): four records per step.
void ScoreTagRecordsAvx2(const std::byte* records, size_t count, uint64_t query, uint8_t* scores) noexcept;

}  // namespace velmoor
