#include "gpu/tags/tag_score_kernels.h"
#include "gpu/tags/tag_score_scalar.h"

namespace velmoor {

void ScoreTagRecordsPortable(const std::byte* records, size_t count, uint64_t query, uint8_t* scores) noexcept {
  ScoreRecordsOneByOne(records, count, query, scores);
}

}  // namespace velmoor
