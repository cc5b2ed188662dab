// Compiled with POPCNT enabled: std::popcount becomes one instruction.
#include "gpu/tags/tag_score_kernels_x86.h"
#include "gpu/tags/tag_score_scalar.h"

namespace velmoor {

uint32_t HighestTagScorePopcnt(const std::byte* records, size_t count, uint64_t query) noexcept {
  return HighestScoreOneByOne(records, count, query);
}

}  // namespace velmoor
