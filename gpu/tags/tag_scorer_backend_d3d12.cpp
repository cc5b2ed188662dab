// Placeholder until the tag scorer of this backend lands: no adapter.
#include "gpu/tags/tag_scorer_backend.h"

namespace velmoor {

uint32_t ScoreTagsOnGpu(const uint64_t*, uint32_t, uint64_t, uint32_t*) { return 2; }

}  // namespace velmoor
