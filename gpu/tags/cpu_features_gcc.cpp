// cpuid through GCC's and Clang's <cpuid.h> (x86-64 builds with those compilers).
#include <cpuid.h>

#include "gpu/tags/cpu_features.h"

namespace velmoor {
namespace {

// XCR0 says which register state the operating system saves on a switch;
// 256-bit registers are usable only when it saves both the SSE and AVX parts.
bool OsSavesYmm() noexcept {
  unsigned low = 0, high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (low & 0x6) == 0x6;
}

}  // namespace

CpuFeatures DetectCpuFeatures() noexcept {
  CpuFeatures features;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return features;
  features.popcnt = (c & bit_POPCNT) != 0;
  const bool avx = (c & bit_AVX) != 0 && (c & bit_OSXSAVE) != 0 && OsSavesYmm();
  if (avx && __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0) features.avx2 = (b & bit_AVX2) != 0;
  return features;
}

}  // namespace velmoor
