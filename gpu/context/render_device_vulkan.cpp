// Bring-up and release of the Vulkan render device, step for step in the
// order of the Direct3D 12 backend: adapter, device, queue, command
// allocation, fence, the two compiled entry points, the binding layout in
// place of the root signature, both pipelines, the command buffer; then what
// Vulkan needs besides: the frame constants buffer and the descriptor sets.
#include "gpu/context/render_device_vulkan.h"

#include <memory>
#include <vector>

#include "common/result.h"
#include "gpu/context/compute_objects_vulkan.h"
#include "gpu/context/hlsl_compiler_vulkan.h"
#include "gpu/context/process_forks.h"
#include "gpu/context/render_device.h"
#include "gpu/render/command_shader.h"

namespace velmoor {
namespace {

struct RenderDeviceRelease {
  void operator()(RenderDevice* device) const { DestroyRenderDevice(device); }
};

struct InstanceRelease {
  void operator()(VkInstance instance) const { vkDestroyInstance(instance, nullptr); }
};

// Shader modules live only for pipeline creation.
struct ShaderModules {
  VkDevice device = VK_NULL_HANDLE;
  VkShaderModule clear = VK_NULL_HANDLE;
  VkShaderModule draw = VK_NULL_HANDLE;
  ~ShaderModules() {
    if (draw != VK_NULL_HANDLE) vkDestroyShaderModule(device, draw, nullptr);
    if (clear != VK_NULL_HANDLE) vkDestroyShaderModule(device, clear, nullptr);
  }
};

bool CreatePipelines(RenderDevice& d) {
  std::vector<uint32_t> clearCode;
  std::vector<uint32_t> drawCode;
  if (!CompileHlslCompute(kCommandShader, kClearEntryPoint, clearCode)) return false;
  if (!CompileHlslCompute(kCommandShader, kDrawEntryPoint, drawCode)) return false;

  d.bindingLayout = CreateShaderBindingLayout(d.device);
  if (d.bindingLayout == VK_NULL_HANDLE) return false;
  d.pipelineLayout = CreatePipelineLayout(d.device, d.bindingLayout);
  if (d.pipelineLayout == VK_NULL_HANDLE) return false;

  ShaderModules modules{d.device};
  modules.clear = CreateShaderModule(d.device, clearCode);
  modules.draw = CreateShaderModule(d.device, drawCode);
  if (modules.clear == VK_NULL_HANDLE || modules.draw == VK_NULL_HANDLE) return false;
  d.clearPipeline = CreateComputePipeline(d.device, d.pipelineLayout, modules.clear, kClearEntryPoint);
  if (d.clearPipeline == VK_NULL_HANDLE) return false;
  d.drawPipeline = CreateComputePipeline(d.device, d.pipelineLayout, modules.draw, kDrawEntryPoint);
  if (d.drawPipeline == VK_NULL_HANDLE) return false;

  d.commandList = AllocateCommandList(d.device, d.commandPool);
  return d.commandList != VK_NULL_HANDLE;
}

// The constants regions and descriptor sets; the buffer bindings follow when the buffers are made.
bool CreateBindings(RenderDevice& d) {
  d.maxViewBytes = d.adapter.limits.maxStorageBufferRange / 4 * 4;
  d.constantStride = AlignUp(sizeof(FrameConstants), d.adapter.limits.minUniformBufferOffsetAlignment);
  constexpr uint32_t regions = kMaxFramePasses;
  if (!CreateVulkanBuffer(d.device, d.adapter.memory, d.constantStride * regions, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT, MemoryUse::kUpload,
                          d.frameConstants))
    return false;

  d.bindingPool = CreateShaderBindingPool(d.device, regions);
  if (d.bindingPool == VK_NULL_HANDLE) return false;
  VkDescriptorSetLayout layouts[regions];
  for (VkDescriptorSetLayout& layout : layouts) layout = d.bindingLayout;
  VkDescriptorSet sets[regions];
  auto allocation = VulkanInfo<VkDescriptorSetAllocateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO);
  allocation.descriptorPool = d.bindingPool;
  allocation.descriptorSetCount = regions;
  allocation.pSetLayouts = layouts;
  if (vkAllocateDescriptorSets(d.device, &allocation, sets) != VK_SUCCESS) return false;
  for (uint32_t i = 0; i < regions; ++i) {
    d.passSets[i] = sets[i];
    WriteBufferBinding(d.device, sets[i], 2, d.frameConstants.buffer, ConstantRegionOffset(d, i), sizeof(FrameConstants));
  }
  return true;
}

}  // namespace

uint32_t DescribeSelectedAdapter(AdapterDescription& out) {
  // A probe stands alone: its own instance, released before it returns.
  const std::unique_ptr<VkInstance_T, InstanceRelease> instance(CreateVulkanInstance());
  if (!instance) return kNoAdapter;
  VulkanAdapter adapter;
  if (!SelectVulkanAdapter(instance.get(), adapter)) return kNoAdapter;
  out = adapter.description;
  return kOk;
}

RenderDevice* CreateRenderDevice() {
  // The render device's instance outlives trims and is left to the system
  // at exit. Creating an instance loads the driver; a driver loaded anew
  // after the context's exit-time release was registered would be torn down
  // before that release runs. Only bring-up (under contextLock) touches it.
  // A child of fork() makes its own and leaves the parent's alone: the
  // driver threads behind that one run only in the parent.
  static VkInstance renderInstance = VK_NULL_HANDLE;
  static uint64_t instanceGeneration = 0;
  if (renderInstance == VK_NULL_HANDLE || instanceGeneration != ForkGeneration()) {
    renderInstance = CreateVulkanInstance();
    instanceGeneration = ForkGeneration();
  }
  if (renderInstance == VK_NULL_HANDLE) return nullptr;

  std::unique_ptr<RenderDevice, RenderDeviceRelease> d(new RenderDevice);
  d->instance = renderInstance;
  if (!SelectVulkanAdapter(d->instance, d->adapter)) return nullptr;
  d->loopLimit = {d->adapter.loopPassLimit, d->adapter.lanesPerGroup};
  d->device = CreateComputeDevice(d->adapter);
  if (d->device == VK_NULL_HANDLE) return nullptr;
  vkGetDeviceQueue(d->device, d->adapter.computeQueueFamily, 0, &d->queue);

  d->commandPool = CreateCommandPool(d->device, d->adapter.computeQueueFamily);
  if (d->commandPool == VK_NULL_HANDLE) return nullptr;
  d->fence = CreateFence(d->device);
  if (d->fence == VK_NULL_HANDLE) return nullptr;
  if (!CreatePipelines(*d) || !CreateBindings(*d)) return nullptr;
  return d.release();
}

void DestroyRenderDevice(RenderDevice* d) noexcept {
  if (d == nullptr) return;
  if (d->device != VK_NULL_HANDLE) {
    // A failed wait may have left work in flight; nothing is destroyed under it.
    vkDeviceWaitIdle(d->device);
    if (d->commandList != VK_NULL_HANDLE) vkFreeCommandBuffers(d->device, d->commandPool, 1, &d->commandList);
    DestroyVulkanBuffer(d->device, d->commandBuffer);
    DestroyVulkanBuffer(d->device, d->pixelBuffer);
    DestroyVulkanBuffer(d->device, d->readbackBuffer);
    if (d->bindingPool != VK_NULL_HANDLE) vkDestroyDescriptorPool(d->device, d->bindingPool, nullptr);
    DestroyVulkanBuffer(d->device, d->frameConstants);
    if (d->clearPipeline != VK_NULL_HANDLE) vkDestroyPipeline(d->device, d->clearPipeline, nullptr);
    if (d->drawPipeline != VK_NULL_HANDLE) vkDestroyPipeline(d->device, d->drawPipeline, nullptr);
    if (d->pipelineLayout != VK_NULL_HANDLE) vkDestroyPipelineLayout(d->device, d->pipelineLayout, nullptr);
    if (d->bindingLayout != VK_NULL_HANDLE) vkDestroyDescriptorSetLayout(d->device, d->bindingLayout, nullptr);
    if (d->commandPool != VK_NULL_HANDLE) vkDestroyCommandPool(d->device, d->commandPool, nullptr);
    if (d->fence != VK_NULL_HANDLE) vkDestroyFence(d->device, d->fence, nullptr);
    vkDestroyDevice(d->device, nullptr);
  }
  delete d;
}

}  // namespace velmoor
