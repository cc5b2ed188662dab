// The WebGPU render device: every long-lived object of the command renderer,
// shared by the bring-up (render_device_webgpu.cpp) and the pass
// (render_backend_webgpu.cpp). Used only under contextLock.
//
// WebGPU maps no buffer for good, so the two persistent mappings of the
// other backends are blocks of the module's own memory here: the commands
// are written into one and go to the GPU with each submission
// (queue.writeBuffer, in queue order), and the last submission's copy of the
// surface is mapped once it is done and read into the other.
#pragma once

#include <cstdint>

#include "gpu/context/device_calls_webgpu.h"
#include "gpu/render/frame_plan.h"

namespace velmoor {

// Every WebGPU device offers at least this storage view (the default of
// maxStorageBufferBindingSize), and the device asks for no less.
inline constexpr uint64_t kWebGpuDefaultStorageViewBytes = uint64_t{1} << 27;
static_assert(kWebGpuDefaultStorageViewBytes == kSmallestViewBytes, "plans hold the bands of the smallest view a device has");

// A block of the module's memory standing in for a mapping.
struct HostBlock {
  void* bytes = nullptr;
  uint64_t size = 0;
};

struct RenderDevice {
  uint32_t device = 0;
  WebGpuDeviceLimits limits = {};
  uint32_t bindingLayout = 0;
  uint32_t shaderModule = 0;
  uint32_t clearPipeline = 0;
  uint32_t drawPipeline = 0;

  // One aligned constants region per pass of a frame plan, and the bind
  // group of each pass, made again only when what it views changes (so
  // never in a steady frame).
  uint32_t frameConstants = 0;
  uint64_t constantStride = 0;
  HostBlock constantsBlock;  // the regions as the next submission writes them
  uint32_t passGroups[kMaxFramePasses] = {};
  uint64_t passViewFirstByte[kMaxFramePasses] = {};
  uint64_t passViewBytes[kMaxFramePasses] = {};

  uint32_t commandBuffer = 0;
  HostBlock commandBlock;  // the commands mapping
  uint32_t pixelBuffer = 0;
  uint32_t readbackBuffer = 0;
  HostBlock readbackBlock;  // the readback mapping
};

// Frees the block (if any) and leaves it empty.
void FreeHostBlock(HostBlock& block) noexcept;
// A block of exactly `bytes` of the module's memory, or false when it has none.
bool AllocateHostBlock(HostBlock& block, uint64_t bytes) noexcept;

// Gives back every pass's bind group: the buffers they viewed are gone or changing.
void ReleasePassGroups(RenderDevice& device) noexcept;

}  // namespace velmoor
