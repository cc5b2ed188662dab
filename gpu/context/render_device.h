// What the GPU backends (Direct3D 12 on Windows, Vulkan elsewhere) provide to
// the portable render context: the adapter rule and the long-lived device
// objects of the command renderer. Portable code decides; backends only make
// platform calls. One implementation per backend: render_device_<backend>.cpp.
#pragma once

#include <cstdint>

namespace velmoor {

inline constexpr uint32_t kAdapterDescriptionLength = 128;  // UTF-16 code units, terminator included

struct AdapterDescription {
  uint64_t dedicatedVideoMemory = 0;
  char16_t description[kAdapterDescriptionLength] = {};  // terminated
};

// Applies the adapter rule. Returns VELMOOR_OK and fills `out` with the
// adapter the next bring-up would use, or VELMOOR_NO_ADAPTER. Takes no lock.
uint32_t DescribeSelectedAdapter(AdapterDescription& out);

// The backend's device, queue, command recording objects, fence, pipelines
// and buffers of the command renderer.
struct RenderDevice;

// Brings up device, queue, command allocation, fence and event, and both
// pipelines. Returns null on any failure, having released everything it
// created, so a later call starts clean.
RenderDevice* CreateRenderDevice();

// Releases every object of the device (buffers included) in the backend's
// fixed order. Waits for the GPU to go idle first where the backend can.
void DestroyRenderDevice(RenderDevice* device) noexcept;

}  // namespace velmoor
