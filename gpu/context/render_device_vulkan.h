// The Vulkan render device: every long-lived object of the command renderer,
// shared by the bring-up (render_device_vulkan.cpp) and the pass
// (render_backend_vulkan.cpp). Used only under contextLock.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>

#include "gpu/context/compute_objects_vulkan.h"
#include "gpu/render/frame_plan.h"

namespace velmoor {

static_assert(kMinStorageViewBytes == kSmallestViewBytes, "plans hold the bands of the smallest view the adapter rule admits");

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

  // One aligned constants region and one descriptor set per pass of a
  // frame plan: pass i of a frame binds passSets[i], whose pixel view is
  // rewritten only when the plan's view of that pass changes.
  VulkanBuffer frameConstants;
  uint64_t constantStride = 0;
  VkDescriptorPool bindingPool = VK_NULL_HANDLE;
  VkDescriptorSet passSets[kMaxFramePasses] = {};
  uint64_t passViewFirstByte[kMaxFramePasses] = {};
  uint64_t passViewBytes[kMaxFramePasses] = {};  // 0: the set views no pixels yet
  uint64_t maxViewBytes = 0;                     // the device's storage range, in whole pixels
  LoopLimit loopLimit;                           // none on hardware devices

  VulkanBuffer commandBuffer;
  VulkanBuffer pixelBuffer;
  VulkanBuffer readbackBuffer;
  bool pixelsInCopySource = false;  // the last frame ended with the copy out of pixelBuffer
};

inline uint64_t ConstantRegionOffset(const RenderDevice& device, uint32_t pass) { return device.constantStride * pass; }

}  // namespace velmoor
