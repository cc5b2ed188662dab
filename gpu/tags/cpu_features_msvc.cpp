// cpuid through MSVC's <intrin.h> (x86-64 builds with that compiler).
#include <intrin.h>

#include "gpu/tags/cpu_features.h"

namespace velmoor {

CpuFeatures DetectCpuFeatures() noexcept {
  CpuFeatures features;
  int info[4] = {};
  __cpuid(info, 0);
  const int highest = info[0];
  __cpuid(info, 1);
  features.popcnt = (info[2] & (1 << 23)) != 0;
  // AVX and OSXSAVE set, and XCR0 saying the OS saves the SSE and AVX register state.
  const bool avx = (info[2] & (1 << 28)) != 0 && (info[2] & (1 << 27)) != 0 && (_xgetbv(0) & 0x6) == 0x6;
  if (avx && highest >= 7) {
    __cpuidex(info, 7, 0);
    features.avx2 = (info[1] & (1 << 5)) != 0;
  }
  return features;
}

}  // namespace velmoor
