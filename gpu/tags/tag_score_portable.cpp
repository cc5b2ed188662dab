/*
 * Runs the shared one-record loop as built for the baseline instruction set.
 */
#include "gpu/tags/tag_score_kernels.h"
#include "gpu/tags/tag_score_scalar.h"

namespace velmoor {

uint32_t HighestTagScorePortable(const std::byte* records, size_t count, uint64_t query) noexcept {
  return HighestScoreOneByOne(records, count, query);
}

}  // namespace velmoor
