// The Vulkan render device: every long-lived object of the command renderer,
// shared by the bring-up (render_device_vulkan.cpp) and the pass
// (render_backend_vulkan.cpp). Used only under contextLock.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>

#include "gpu/context/vulkan_device_vulkan.h"
#include "gpu/render/band_plan.h"
#include "gpu/render/clear_plan.h"
#include "gpu/render/command_shader.h"
#include "gpu/render/withheld_commands.h"

namespace velmoor {

// Clear dispatches of the largest surface, and draw bands of the largest
// surface on a device with the smallest storage view.
inline constexpr uint32_t kMaxClearSlices = DispatchSliceCount(uint64_t{16384} * 16384, kClearGroupSize);
inline constexpr uint32_t kMaxDrawBands = PlanBands(16384, 16384, kMinStorageViewBytes).count;

// The Frame constants as the shader's cbuffer holds them.
struct FrameConstants {
  uint32_t w;
  uint32_t h;
  uint32_t commandCount;
  uint32_t background;
};

struct RenderDevice {
  VkInstance instance = VK_NULL_HANDLE;  // process-wide, not owned
  VulkanAdapter adapter;
  VkDevice device = VK_NULL_HANDLE;
  VkQueue queue = VK_NULL_HANDLE;
  VkCommandPool commandPool = VK_NULL_HANDLE;
  VkFence fence = VK_NULL_HANDLE;
  VkDescriptorSetLayout bindingLayout = VK_NULL_HANDLE;
  VkPipelineLayout pipelineLayout = VK_NULL_HANDLE;
  VkPipeline clearPipeline = VK_NULL_HANDLE;
  VkPipeline drawPipeline = VK_NULL_HANDLE;
  VkCommandBuffer commandList = VK_NULL_HANDLE;

  // One aligned constants region and one descriptor set per clear slice and
  // per draw band. Slice k views the pixels from element k x 16,776,960;
  // band 0 views them from the start, band b > 0 from its top row (rewritten
  // when the surface geometry changes).
  VulkanBuffer frameConstants;
  uint64_t constantStride = 0;
  VkDescriptorPool bindingPool = VK_NULL_HANDLE;
  VkDescriptorSet clearSets[kMaxClearSlices] = {};
  VkDescriptorSet bandSets[kMaxDrawBands] = {};
  uint64_t maxViewBytes = 0;  // the device's storage range, in whole pixels
  // The device's loop limit (none on hardware) and the first commands of
  // the current frame that it made the pass draw on the CPU.
  LoopLimit loopLimit;

  VulkanBuffer commandBuffer;
  VulkanBuffer pixelBuffer;
  VulkanBuffer readbackBuffer;
  uint64_t pixelBytes = 0;  // size of pixelBuffer and readbackBuffer
  uint32_t bandViewsWidth = 0;   // geometry the band views were written for; 0 for none
  uint32_t bandViewsHeight = 0;
};

inline uint64_t ConstantRegionOffset(const RenderDevice& device, uint32_t region) { return device.constantStride * region; }
inline uint32_t BandConstantRegion(uint32_t band) { return kMaxClearSlices + band; }

}  // namespace velmoor
