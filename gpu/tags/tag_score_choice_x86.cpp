/*
 * Picks a scoring kernel from the CPU features found at run time, asking the processor again on
 * each call.
 */
#include "gpu/tags/cpu_features.h"
#include "gpu/tags/tag_score_kernels_x86.h"

namespace velmoor {

TagScoreKernel ChooseTagScoreKernel() noexcept {
  const CpuFeatures cpu = DetectCpuFeatures();
  // AVX2 alone is not enough, as that kernel is built with POPCNT too.
  if (cpu.avx2 && cpu.popcnt) return HighestTagScoreAvx2;
  if (cpu.popcnt) return HighestTagScorePopcnt;
  return HighestTagScorePortable;
}

std::vector<NamedTagScoreKernel> UsableTagScoreKernels() {
  const CpuFeatures cpu = DetectCpuFeatures();
  std::vector<NamedTagScoreKernel> kernels{{"portable", HighestTagScorePortable}};
  if (cpu.popcnt) kernels.push_back({"popcnt", HighestTagScorePopcnt});
  if (cpu.avx2 && cpu.popcnt) kernels.push_back({"avx2", HighestTagScoreAvx2});
  return kernels;
}

}  // namespace velmoor
