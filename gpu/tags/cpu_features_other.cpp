// Processors other than x86-64: the portable kernels are the only ones built.
#include "gpu/tags/cpu_features.h"

namespace velmoor {

CpuFeatures DetectCpuFeatures() noexcept { return {}; }

}  // namespace velmoor
