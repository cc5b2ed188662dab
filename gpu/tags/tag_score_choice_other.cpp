// Processors other than x86-64 have the portable kernel only.
#include "gpu/tags/tag_score_kernels.h"

namespace velmoor {

TagScoreKernel ChooseTagScoreKernel() noexcept { return HighestTagScorePortable; }

std::vector<NamedTagScoreKernel> UsableTagScoreKernels() { return {{"portable", HighestTagScorePortable}}; }

}  // namespace velmoor
