// Processors other than x86-64 have the portable kernel only.
#include "gpu/tags/tag_score_kernels.h"

namespace velmoor {

TagScoreKernel ChooseTagScoreKernel() noexcept { return ScoreTagRecordsPortable; }

std::vector<NamedTagScoreKernel> UsableTagScoreKernels() { return {{"portable", ScoreTagRecordsPortable}}; }

}  // namespace velmoor
