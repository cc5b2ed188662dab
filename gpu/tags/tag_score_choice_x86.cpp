#include "gpu/tags/cpu_features.h"
#include "gpu/tags/tag_score_kernels_x86.h"

namespace velmoor {

TagScoreKernel ChooseTagScoreKernel() noexcept {
  const CpuFeatures cpu = DetectCpuFeatures();
  if (cpu.avx2 && cpu.popcnt) return ScoreTagRecordsAvx2;
  if (cpu.popcnt) return ScoreTagRecordsPopcnt;
  return ScoreTagRecordsPortable;
}

std::vector<NamedTagScoreKernel> UsableTagScoreKernels() {
  const CpuFeatures cpu = DetectCpuFeatures();
  std::vector<NamedTagScoreKernel> kernels{{"portable", ScoreTagRecordsPortable}};
  if (cpu.popcnt) kernels.push_back({"popcnt", ScoreTagRecordsPopcnt});
  if (cpu.avx2 && cpu.popcnt) kernels.push_back({"avx2", ScoreTagRecordsAvx2});
  return kernels;
}

}  // namespace velmoor
