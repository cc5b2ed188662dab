// Which releases of Mesa's software Vulkan device (llvmpipe) end a shader
// invocation early: up to Mesa 22 (measured on 22.3.6) every lane group's
// invocation stops after 65,535 loop passes, counted over all its loops and
// lanes; Mesa 25 (measured on 25.0.7) runs every loop to its end. Releases
// in between, and a driver that names no release, count as limited: drawing
// a command on the CPU gives the same pixels, only later.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmoor {

inline constexpr uint32_t kSoftwareDeviceLoopPasses = 65535;
inline constexpr uint32_t kFirstMesaWithoutLoopLimit = 25;

// The loop passes after which the software device whose driver describes
// itself as `driverInfo` ("Mesa 22.3.6 (LLVM 15.0.6)") ends an invocation;
// 0 when it never does.
constexpr uint32_t SoftwareDeviceLoopPasses(std::string_view driverInfo) {
  constexpr std::string_view kMesa = "Mesa ";
  if (!driverInfo.starts_with(kMesa)) return kSoftwareDeviceLoopPasses;
  uint32_t major = 0;
  size_t at = kMesa.size();
  for (; at < driverInfo.size() && driverInfo[at] >= '0' && driverInfo[at] <= '9' && major < 1000; ++at)
    major = major * 10 + static_cast<uint32_t>(driverInfo[at] - '0');
  if (at == kMesa.size() || at == driverInfo.size() || driverInfo[at] != '.') return kSoftwareDeviceLoopPasses;
  return major >= kFirstMesaWithoutLoopLimit ? 0 : kSoftwareDeviceLoopPasses;
}

}  // namespace velmoor
