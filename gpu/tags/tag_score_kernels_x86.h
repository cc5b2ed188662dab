// The x86-64 kernels (tag_score_kernels.h), each compiled with its own flags.
#pragma once

#include "gpu/tags/tag_score_kernels.h"

namespace velmoor {

// Built with the POPCNT instruction.
uint32_t HighestTagScorePopcnt(const std::byte* records, size_t count, uint64_t query) noexcept;
// Built with AVX2 (and POPCNT): eight records per step.
uint32_t HighestTagScoreAvx2(const std::byte* records, size_t count, uint64_t query) noexcept;

}  // namespace velmoor
