// The Vulkan layer under both GPU users (the render context and the tag
// scorer): instance, the adapter rule over physical devices, a device with
// one compute queue, buffers with their memory, and compute pipelines over
// the one descriptor layout both shaders share (t0 -> binding 0 storage,
// u0 -> binding 1 storage, b0 -> binding 2 uniform).
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>
#include <span>

#include "gpu/context/render_device.h"

namespace velmoor {

// A Vulkan info record with its type set and every other field zero.
template <typename T>
T VulkanInfo(VkStructureType type) {
  T info{};
  info.sType = type;
  return info;
}

// Every device that qualifies has at least this storage range (the smallest
// the Vulkan core allows): the slices and bands of the passes rely on it.
inline constexpr uint64_t kMinStorageViewBytes = uint64_t{1} << 27;

// A physical device chosen by the adapter rule, with what the passes need to know of it.
struct VulkanAdapter {
  VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
  uint32_t computeQueueFamily = 0;
  VkPhysicalDeviceLimits limits = {};
  VkPhysicalDeviceMemoryProperties memory = {};
  AdapterDescription description;  // largest device-local heap and the device name
  // Loop passes after which the device ends every invocation of a lane
  // group, shared by all its loops and lanes (0: no such limit), and the
  // lanes of a group.
  uint32_t loopPassLimit = 0;
  uint32_t lanesPerGroup = 1;
};

// A fresh instance with no layers or extensions of its own, or null. It asks
// for Vulkan 1.2 where the loader has it, to read the driver's identity.
VkInstance CreateVulkanInstance();

// The adapter rule: a device qualifies when it has a compute queue and the
// limits the pipelines need; devices of type CPU rank below every other
// type; within a rank the largest device-local heap wins and a later device
// wins a tie. False when none qualifies.
bool SelectVulkanAdapter(VkInstance instance, VulkanAdapter& out);

// A logical device with one queue of the adapter's compute family, or null.
VkDevice CreateComputeDevice(const VulkanAdapter& adapter);

enum class MemoryUse {
  kDeviceLocal,   // written and read by the GPU only
  kUpload,        // written by the CPU, read by the GPU; mapped for life
  kReadback,      // written by the GPU, read by the CPU; mapped for life
  kSharedResult,  // device-local and host-visible: written by the GPU, read in place by the CPU; mapped for life
};

// True when some memory type is both device-local and host-visible (an
// integrated or software device), so a result can be read where the GPU
// wrote it instead of through a copy.
bool HasSharedDeviceMemory(const VkPhysicalDeviceMemoryProperties& memory);

// A buffer and the memory bound to it. Host buffers stay mapped until destroyed.
struct VulkanBuffer {
  VkBuffer buffer = VK_NULL_HANDLE;
  VkDeviceMemory memory = VK_NULL_HANDLE;
  void* mapping = nullptr;
  bool coherent = true;
};

// A buffer of exactly `bytes` (its memory may be rounded up as the driver
// requires). On failure `out` holds nothing.
bool CreateVulkanBuffer(VkDevice device, const VkPhysicalDeviceMemoryProperties& memory, uint64_t bytes, VkBufferUsageFlags usage,
                        MemoryUse use, VulkanBuffer& out);
void DestroyVulkanBuffer(VkDevice device, VulkanBuffer& buffer) noexcept;

// Makes CPU writes visible to the GPU, and GPU writes (after a fence wait)
// visible to the CPU, where the memory is not coherent.
bool FlushHostWrites(VkDevice device, const VulkanBuffer& buffer);
bool InvalidateForHostReads(VkDevice device, const VulkanBuffer& buffer);

// The shared layout: binding 0 read-only storage, 1 storage, 2 uniform, compute stage.
VkDescriptorSetLayout CreateShaderBindingLayout(VkDevice device);

// A pool holding `sets` sets of the shared layout.
VkDescriptorPool CreateShaderBindingPool(VkDevice device, uint32_t sets);

// Points one binding of a set at a range of a buffer.
void WriteBufferBinding(VkDevice device, VkDescriptorSet set, uint32_t binding, VkBuffer buffer, uint64_t offset, uint64_t range);

// A command pool of the queue family, a primary command buffer from it, a
// fence (unsignalled), a pipeline layout of one set of `setLayout`: each
// null on failure.
VkCommandPool CreateCommandPool(VkDevice device, uint32_t queueFamily);
VkCommandBuffer AllocateCommandList(VkDevice device, VkCommandPool pool);
VkFence CreateFence(VkDevice device);
VkPipelineLayout CreatePipelineLayout(VkDevice device, VkDescriptorSetLayout setLayout);

// Records a barrier over the whole of `buffer`.
void RecordBufferBarrier(VkCommandBuffer list, VkBuffer buffer, VkAccessFlags srcAccess, VkAccessFlags dstAccess,
                         VkPipelineStageFlags srcStage, VkPipelineStageFlags dstStage);

// A shader module of the SPIR-V words, or null.
VkShaderModule CreateShaderModule(VkDevice device, std::span<const uint32_t> spirv);

// A compute pipeline of the module's entry point, or null.
VkPipeline CreateComputePipeline(VkDevice device, VkPipelineLayout layout, VkShaderModule module, const char* entryPoint);

// `value` rounded up to a multiple of `alignment` (a power of two, or 0 for none).
constexpr uint64_t AlignUp(uint64_t value, uint64_t alignment) {
  return alignment == 0 ? value : (value + alignment - 1) & ~(alignment - 1);
}

}  // namespace velmoor
