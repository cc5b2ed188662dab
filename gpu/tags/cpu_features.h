// What the processor running this program can execute beyond the baseline,
// asked once at run time so that one build serves every machine
// (cpu_features_<compiler>.cpp asks the x86-64 cpuid instruction;
// cpu_features_other.cpp reports nothing on other processors).
#pragma once

namespace velmoor {

struct CpuFeatures {
  bool popcnt = false;
  bool avx2 = false;  // only when the operating system also saves the 256-bit registers
};

CpuFeatures DetectCpuFeatures() noexcept;

}  // namespace velmoor
