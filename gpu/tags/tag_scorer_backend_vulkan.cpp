// The Vulkan tag scorer: every call builds its own instance, device,
// pipeline and buffers in the order of the Direct3D 12 backend, runs the
// scoring dispatches, waits, copies the scores out and releases everything
// in reverse order of creation, on every path.
//
// One dispatch holds at most 65,535 groups of 256 masks, so larger arrays
// are scored in slices, each with its own views of the masks and scores
// (134,215,680 and 67,107,840 bytes, inside the smallest storage range a
// device may have) and its own count. The only limits left are the budget
// and what memory the device can give.
#include <cstring>
#include <vector>

#include "common/result.h"
#include "gpu/context/compute_objects_vulkan.h"
#include "gpu/context/hlsl_compiler_vulkan.h"
#include "gpu/render/frame_plan.h"
#include "gpu/tags/copy_on_threads.h"
#include "gpu/tags/tag_scorer_backend.h"
#include "gpu/tags/tag_shader.h"
#include "gpu/tags/working_memory.h"

namespace velmoor {
namespace {

// The Query constants as the shader's cbuffer holds them.
struct QueryConstants {
  uint32_t qlow;
  uint32_t qhigh;
  uint32_t count;
  uint32_t pad;
};

// Everything one call creates, released in reverse order of creation.
struct ScorerObjects {
  VkInstance instance = VK_NULL_HANDLE;
  VkDevice device = VK_NULL_HANDLE;
  VkCommandPool commandPool = VK_NULL_HANDLE;
  VkShaderModule shader = VK_NULL_HANDLE;
  VkDescriptorSetLayout bindingLayout = VK_NULL_HANDLE;
  VkPipelineLayout pipelineLayout = VK_NULL_HANDLE;
  VkPipeline pipeline = VK_NULL_HANDLE;
  VulkanBuffer masks;
  VulkanBuffer scores;
  VulkanBuffer readback;
  VulkanBuffer constants;
  VkDescriptorPool bindingPool = VK_NULL_HANDLE;
  VkCommandBuffer commandList = VK_NULL_HANDLE;
  VkFence fence = VK_NULL_HANDLE;

  ScorerObjects() = default;
  ScorerObjects(const ScorerObjects&) = delete;
  ScorerObjects& operator=(const ScorerObjects&) = delete;
  ~ScorerObjects() {
    if (device != VK_NULL_HANDLE) {
      // A failed wait may have left the dispatch running.
      vkDeviceWaitIdle(device);
      if (fence != VK_NULL_HANDLE) vkDestroyFence(device, fence, nullptr);
      if (commandList != VK_NULL_HANDLE) vkFreeCommandBuffers(device, commandPool, 1, &commandList);
      if (bindingPool != VK_NULL_HANDLE) vkDestroyDescriptorPool(device, bindingPool, nullptr);
      DestroyVulkanBuffer(device, constants);
      DestroyVulkanBuffer(device, readback);
      DestroyVulkanBuffer(device, scores);
      DestroyVulkanBuffer(device, masks);
      if (pipeline != VK_NULL_HANDLE) vkDestroyPipeline(device, pipeline, nullptr);
      if (pipelineLayout != VK_NULL_HANDLE) vkDestroyPipelineLayout(device, pipelineLayout, nullptr);
      if (bindingLayout != VK_NULL_HANDLE) vkDestroyDescriptorSetLayout(device, bindingLayout, nullptr);
      if (shader != VK_NULL_HANDLE) vkDestroyShaderModule(device, shader, nullptr);
      if (commandPool != VK_NULL_HANDLE) vkDestroyCommandPool(device, commandPool, nullptr);
      vkDestroyDevice(device, nullptr);
    }
    if (instance != VK_NULL_HANDLE) vkDestroyInstance(instance, nullptr);
  }
};

}  // namespace

uint32_t ScoreTagsOnGpu(const uint64_t* masks, uint32_t count, uint64_t query, uint32_t* scores) {
  ScorerObjects o;
  VulkanAdapter adapter;
  o.instance = CreateVulkanInstance();
  if (o.instance == VK_NULL_HANDLE || !SelectVulkanAdapter(o.instance, adapter)) return kNoAdapter;

  o.device = CreateComputeDevice(adapter);
  if (o.device == VK_NULL_HANDLE) return kGpuFailure;
  VkQueue queue = VK_NULL_HANDLE;
  vkGetDeviceQueue(o.device, adapter.computeQueueFamily, 0, &queue);
  o.commandPool = CreateCommandPool(o.device, adapter.computeQueueFamily);
  if (o.commandPool == VK_NULL_HANDLE) return kGpuFailure;

  std::vector<uint32_t> code;
  if (!CompileHlslCompute(kTagShader, kTagEntryPoint, code)) return kGpuFailure;
  o.shader = CreateShaderModule(o.device, code);
  if (o.shader == VK_NULL_HANDLE) return kGpuFailure;
  o.bindingLayout = CreateShaderBindingLayout(o.device);
  if (o.bindingLayout == VK_NULL_HANDLE) return kGpuFailure;
  o.pipelineLayout = CreatePipelineLayout(o.device, o.bindingLayout);
  if (o.pipelineLayout == VK_NULL_HANDLE) return kGpuFailure;
  o.pipeline = CreateComputePipeline(o.device, o.pipelineLayout, o.shader, kTagEntryPoint);
  if (o.pipeline == VK_NULL_HANDLE) return kGpuFailure;

  const uint64_t maskBytes = uint64_t{count} * 8;
  const uint64_t scoreBytes = uint64_t{count} * 4;
  const DispatchSlices slices = PlanDispatchSlices(count, kTagGroupSize);
  const uint64_t constantStride = AlignUp(sizeof(QueryConstants), adapter.limits.minUniformBufferOffsetAlignment);
  // Where device memory is also host-visible the shader's scores are read
  // where it wrote them; elsewhere they reach the CPU through a readback copy.
  const bool sharedScores = HasSharedDeviceMemory(adapter.memory);
  if (!CreateVulkanBuffer(o.device, adapter.memory, maskBytes, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT, MemoryUse::kUpload, o.masks) ||
      !CreateVulkanBuffer(o.device, adapter.memory, scoreBytes,
                          VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | (sharedScores ? 0 : VK_BUFFER_USAGE_TRANSFER_SRC_BIT),
                          sharedScores ? MemoryUse::kSharedResult : MemoryUse::kDeviceLocal, o.scores) ||
      (!sharedScores &&
       !CreateVulkanBuffer(o.device, adapter.memory, scoreBytes, VK_BUFFER_USAGE_TRANSFER_DST_BIT, MemoryUse::kReadback, o.readback)) ||
      !CreateVulkanBuffer(o.device, adapter.memory, constantStride * slices.count, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT, MemoryUse::kUpload,
                          o.constants))
    return kGpuFailure;
  // The driver's fresh memory is faulted in on first write (the masks by the
  // copy below, the scores by the GPU); in large pages that is a few
  // hundred faults instead of tens of thousands.
  AdviseLargePages(o.masks.mapping, maskBytes);
  AdviseLargePages(o.scores.mapping != nullptr ? o.scores.mapping : o.readback.mapping, scoreBytes);
  CopyOnThreads(o.masks.mapping, masks, maskBytes);
  for (uint32_t slice = 0; slice < slices.count; ++slice) {
    const QueryConstants constants{static_cast<uint32_t>(query), static_cast<uint32_t>(query >> 32), slices.At(slice).count, 0};
    std::memcpy(static_cast<unsigned char*>(o.constants.mapping) + constantStride * slice, &constants, sizeof constants);
  }
  if (!FlushHostWrites(o.device, o.masks) || !FlushHostWrites(o.device, o.constants)) return kGpuFailure;

  o.bindingPool = CreateShaderBindingPool(o.device, slices.count);
  if (o.bindingPool == VK_NULL_HANDLE) return kGpuFailure;
  std::vector<VkDescriptorSetLayout> layouts(slices.count, o.bindingLayout);
  std::vector<VkDescriptorSet> sets(slices.count);
  auto allocation = VulkanInfo<VkDescriptorSetAllocateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO);
  allocation.descriptorPool = o.bindingPool;
  allocation.descriptorSetCount = slices.count;
  allocation.pSetLayouts = layouts.data();
  if (vkAllocateDescriptorSets(o.device, &allocation, sets.data()) != VK_SUCCESS) return kGpuFailure;
  for (uint32_t slice = 0; slice < slices.count; ++slice) {
    const DispatchSlice part = slices.At(slice);
    WriteBufferBinding(o.device, sets[slice], 0, o.masks.buffer, part.first * 8, uint64_t{part.count} * 8);
    WriteBufferBinding(o.device, sets[slice], 1, o.scores.buffer, part.first * 4, uint64_t{part.count} * 4);
    WriteBufferBinding(o.device, sets[slice], 2, o.constants.buffer, constantStride * slice, sizeof(QueryConstants));
  }

  o.commandList = AllocateCommandList(o.device, o.commandPool);
  if (o.commandList == VK_NULL_HANDLE) return kGpuFailure;
  auto begin = VulkanInfo<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
  begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
  if (vkBeginCommandBuffer(o.commandList, &begin) != VK_SUCCESS) return kGpuFailure;
  vkCmdBindPipeline(o.commandList, VK_PIPELINE_BIND_POINT_COMPUTE, o.pipeline);
  for (uint32_t slice = 0; slice < slices.count; ++slice) {
    vkCmdBindDescriptorSets(o.commandList, VK_PIPELINE_BIND_POINT_COMPUTE, o.pipelineLayout, 0, 1, &sets[slice], 0, nullptr);
    vkCmdDispatch(o.commandList, slices.At(slice).groups, 1, 1);
  }
  if (sharedScores) {
    RecordBufferBarrier(o.commandList, o.scores.buffer, VK_ACCESS_SHADER_WRITE_BIT, VK_ACCESS_HOST_READ_BIT,
                        VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, VK_PIPELINE_STAGE_HOST_BIT);
  } else {
    RecordBufferBarrier(o.commandList, o.scores.buffer, VK_ACCESS_SHADER_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT,
                        VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
    const VkBufferCopy region{0, 0, scoreBytes};
    vkCmdCopyBuffer(o.commandList, o.scores.buffer, o.readback.buffer, 1, &region);
    RecordBufferBarrier(o.commandList, o.readback.buffer, VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_HOST_READ_BIT,
                        VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT);
  }
  if (vkEndCommandBuffer(o.commandList) != VK_SUCCESS) return kGpuFailure;

  // Vulkan signals the fence as part of the submission, so it exists first.
  o.fence = CreateFence(o.device);
  if (o.fence == VK_NULL_HANDLE) return kGpuFailure;
  auto submit = VulkanInfo<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &o.commandList;
  if (vkQueueSubmit(queue, 1, &submit, o.fence) != VK_SUCCESS) return kGpuFailure;
  if (vkWaitForFences(o.device, 1, &o.fence, VK_TRUE, UINT64_MAX) != VK_SUCCESS) return kGpuFailure;
  const VulkanBuffer& result = sharedScores ? o.scores : o.readback;
  if (!InvalidateForHostReads(o.device, result)) return kGpuFailure;
  CopyOnThreads(scores, result.mapping, scoreBytes);
  return kOk;
}

}  // namespace velmoor
