/*
 * Sets up compute work over raw Vulkan handles: picks a physical device, opens one compute queue
 * on it, and makes the buffers, descriptor, command and pipeline objects that run there. The calls
 * build on each other: the instance gives the adapter, the adapter gives the device and the memory
 * table that buffer creation needs, and the set layout and shader module go into the pipeline.
 * Apart from the buffer record, which has its own destroy call, handles are returned bare and the
 * caller owns them. Failures come back as null or false, with no error code kept.
 */
#include "gpu/context/compute_objects_vulkan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/utf16.h"
#include "gpu/context/adapter_choice.h"
#include "gpu/context/software_device_loop_limit.h"
#include "gpu/render/command_shader.h"

namespace velmoor {
namespace {

// Cannot clash with a real index, since Vulkan has at most 32 memory types.
constexpr uint32_t kNoMemoryType = ~0u;
// The layout and the descriptor writes both derive the descriptor type from this number; if they
// disagreed, a write would not match its set.
constexpr uint32_t kUniformBinding = 2;

// Software devices rank below every GPU: they are the choice only when no GPU qualifies.
int AdapterRank(const VkPhysicalDeviceProperties& properties) { return properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU ? 0 : 1; }

// What the two pipelines and the pass planning take for granted.
bool MeetsPipelineLimits(const VkPhysicalDeviceLimits& limits) {
  // Vulkan offset alignments are powers of two, so a limit of at most 256 means that any offset
  // that is a multiple of 256 is valid for both storage and uniform views. The storage range asked
  // for is 2^27 = 134217728 bytes.
  return limits.maxComputeWorkGroupInvocations >= 256 && limits.maxComputeWorkGroupSize[0] >= 256 &&
         limits.maxComputeWorkGroupCount[0] >= 65535 && limits.maxStorageBufferRange >= kMinStorageViewBytes &&
         limits.maxUniformBufferRange >= 16 && limits.minStorageBufferOffsetAlignment <= 256 &&
         limits.minUniformBufferOffsetAlignment <= 256 && limits.maxBoundDescriptorSets >= 1;
}

// Takes the lowest-numbered family that can compute, even if it also does graphics. `family` is
// left untouched when the result is false.
bool FindComputeQueueFamily(VkPhysicalDevice physicalDevice, uint32_t& family) {
  uint32_t count = 0;
  vkGetPhysicalDeviceQueueFamilyProperties(physicalDevice, &count, nullptr);
  std::vector<VkQueueFamilyProperties> families(count);
  vkGetPhysicalDeviceQueueFamilyProperties(physicalDevice, &count, families.data());
  for (uint32_t i = 0; i < count; ++i) {
    if ((families[i].queueFlags & VK_QUEUE_COMPUTE_BIT) != 0 && families[i].queueCount > 0) {
      family = i;
      return true;
    }
  }
  return false;
}

bool HasHostVisibleMemory(const VkPhysicalDeviceMemoryProperties& memory) {
  for (uint32_t i = 0; i < memory.memoryTypeCount; ++i)
    if ((memory.memoryTypes[i].propertyFlags & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT) != 0) return true;
  return false;
}

// The size of the largest single heap, not a sum: device-local heaps of 8 GiB and 256 MiB give 8
// GiB. A device without such a heap gives 0 and can still be chosen.
uint64_t LargestDeviceLocalHeap(const VkPhysicalDeviceMemoryProperties& memory) {
  uint64_t largest = 0;
  for (uint32_t i = 0; i < memory.memoryHeapCount; ++i)
    if ((memory.memoryHeaps[i].flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) != 0)
      largest = std::max<uint64_t>(largest, memory.memoryHeaps[i].size);
  return largest;
}

// Shared by HasSharedDeviceMemory and the kSharedResult case of CreateVulkanBuffer, so the
// question and the allocation mean the same kind of memory.
constexpr VkMemoryPropertyFlags kSharedMemory = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT | VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;

// The allowed type with all of `required` and the most of `preferred`.
uint32_t ChooseMemoryType(const VkPhysicalDeviceMemoryProperties& memory, uint32_t allowedTypes, VkMemoryPropertyFlags required,
                          VkMemoryPropertyFlags preferred) {
  uint32_t best = kNoMemoryType;
  // Starts below zero so that a type with none of the preferred flags is still taken when nothing
  // better exists.
  int bestScore = -1;
  for (uint32_t i = 0; i < memory.memoryTypeCount; ++i) {
    const VkMemoryPropertyFlags flags = memory.memoryTypes[i].propertyFlags;
    // Bit i of `allowedTypes` stands for memory type i, the form in which Vulkan reports a
    // buffer's memoryTypeBits.
    if ((allowedTypes & (1u << i)) == 0 || (flags & required) != required) continue;
    const int score = std::popcount(flags & preferred);
    // Strictly greater, so the lowest index wins a tie. With cached and coherent preferred, a
    // coherent-only type at index 1 scores 1, a cached-only type at index 2 also scores 1 and
    // loses, and a type with both at index 3 scores 2 and wins.
    if (score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

// The Vulkan version this library asks of the instance: 1.2 where the loader
// offers it (the driver's identity is core there), else what it offers. The
// loader's own entry points are called directly: a layer loaded into the
// process may export vkGetInstanceProcAddr under the same name.
uint32_t InstanceApiVersion() {
  uint32_t version = VK_API_VERSION_1_0;
  if (vkEnumerateInstanceVersion(&version) != VK_SUCCESS) return VK_API_VERSION_1_0;
  // Version numbers compare as plain integers because the major and minor parts sit in the high
  // bits: a 1.3 loader yields 1.2, a 1.1 loader yields 1.1.
  return std::min<uint32_t>(version, VK_API_VERSION_1_2);
}

bool HasDeviceExtension(VkPhysicalDevice physicalDevice, const char* name) {
  uint32_t count = 0;
  if (vkEnumerateDeviceExtensionProperties(physicalDevice, nullptr, &count, nullptr) != VK_SUCCESS) return false;
  std::vector<VkExtensionProperties> extensions(count);
  // A list that grew between the two calls returns VK_INCOMPLETE, which counts here as not having
  // the extension. If it shrank, `count` is lowered, and the search below stops there.
  if (vkEnumerateDeviceExtensionProperties(physicalDevice, nullptr, &count, extensions.data()) != VK_SUCCESS) return false;
  return std::any_of(extensions.begin(), extensions.begin() + count,
                     [&](const VkExtensionProperties& e) { return std::strcmp(e.extensionName, name) == 0; });
}

// Whether the device limits loop passes, and its lanes per group. The
// software device is known by its driver, and whether its release limits
// loops by the driver's description of itself; where the driver cannot be
// asked (a device below Vulkan 1.1), a Mesa device of type CPU counts as a
// limited one, with a whole draw group of lanes.
void DescribeLoopLimit(VkPhysicalDevice physicalDevice, const VkPhysicalDeviceProperties& properties, VulkanAdapter& out) {
  // Reset first, because SelectVulkanAdapter passes the same record for each new best device: a
  // GPU that replaces a software device must not inherit its loop limit.
  out.loopPassLimit = 0;
  out.lanesPerGroup = 1;
  // A device may only be used up to the lower of the version asked of the instance and its own.
  // vkGetPhysicalDeviceProperties2 is core from 1.1, hence the early return below that.
  const uint32_t version = std::min(InstanceApiVersion(), properties.apiVersion);
  if (version < VK_API_VERSION_1_1) {
    if (properties.vendorID == VK_VENDOR_ID_MESA && properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU) {
      out.loopPassLimit = kSoftwareDeviceLoopPasses;
      out.lanesPerGroup = kDrawGroupSize;
    }
    return;
  }
  auto driver = VulkanInfo<VkPhysicalDeviceDriverProperties>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DRIVER_PROPERTIES);
  auto subgroup = VulkanInfo<VkPhysicalDeviceSubgroupProperties>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SUBGROUP_PROPERTIES);
  const bool knowsDriver = version >= VK_API_VERSION_1_2 || HasDeviceExtension(physicalDevice, VK_KHR_DRIVER_PROPERTIES_EXTENSION_NAME);
  // The driver record joins the query chain only where the device knows it; otherwise it keeps its
  // zeros and is not consulted for the decision below.
  if (knowsDriver) subgroup.pNext = &driver;
  auto all = VulkanInfo<VkPhysicalDeviceProperties2>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2);
  all.pNext = &subgroup;
  vkGetPhysicalDeviceProperties2(physicalDevice, &all);
  const bool software = knowsDriver ? driver.driverID == VK_DRIVER_ID_MESA_LLVMPIPE
                                    : properties.vendorID == VK_VENDOR_ID_MESA && properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
  if (!software) return;
  // The search is bounded by the array size, so a description that fills the array without a
  // terminator is still read within bounds.
  const auto* infoEnd = static_cast<const char*>(std::memchr(driver.driverInfo, 0, VK_MAX_DRIVER_INFO_SIZE));
  const std::string_view info(driver.driverInfo,
                              infoEnd == nullptr ? VK_MAX_DRIVER_INFO_SIZE : static_cast<size_t>(infoEnd - driver.driverInfo));
  out.loopPassLimit = knowsDriver ? SoftwareDeviceLoopPasses(info) : kSoftwareDeviceLoopPasses;
  // Zero means this release does not limit loops, so the lanes stay at 1 as for a GPU.
  if (out.loopPassLimit == 0) return;
  // A subgroup size of 0 is treated as unknown and takes the whole draw group; a reported size is
  // used as it is, capped at the draw group.
  out.lanesPerGroup = subgroup.subgroupSize == 0 ? kDrawGroupSize : std::min(subgroup.subgroupSize, kDrawGroupSize);
}

// Coherent memory needs no call, and an empty VulkanBuffer also succeeds at once. Otherwise the
// memory must be mapped, as Vulkan requires for both calls. Covering the whole mapping from offset
// 0 avoids rounding a range to the device's non-coherent atom size.
bool FlushOrInvalidate(VkDevice device, const VulkanBuffer& buffer, bool flush) {
  if (buffer.coherent || buffer.memory == VK_NULL_HANDLE) return true;
  auto range = VulkanInfo<VkMappedMemoryRange>(VK_STRUCTURE_TYPE_MAPPED_MEMORY_RANGE);
  range.memory = buffer.memory;
  range.offset = 0;
  range.size = VK_WHOLE_SIZE;
  const VkResult result = flush ? vkFlushMappedMemoryRanges(device, 1, &range) : vkInvalidateMappedMemoryRanges(device, 1, &range);
  return result == VK_SUCCESS;
}

}  // namespace

VkInstance CreateVulkanInstance() {
  auto application = VulkanInfo<VkApplicationInfo>(VK_STRUCTURE_TYPE_APPLICATION_INFO);
  application.pApplicationName = "VelmoorGpu";
  application.pEngineName = "VelmoorGpu";
  // Must be the same version DescribeLoopLimit reckons with, since that decides which device
  // queries it may make.
  application.apiVersion = InstanceApiVersion();
  auto info = VulkanInfo<VkInstanceCreateInfo>(VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO);
  info.pApplicationInfo = &application;
  VkInstance instance = VK_NULL_HANDLE;
  if (vkCreateInstance(&info, nullptr, &instance) != VK_SUCCESS) return VK_NULL_HANDLE;
  return instance;
}

bool SelectVulkanAdapter(VkInstance instance, VulkanAdapter& out) {
  uint32_t count = 0;
  if (vkEnumeratePhysicalDevices(instance, &count, nullptr) != VK_SUCCESS || count == 0) return false;
  std::vector<VkPhysicalDevice> devices(count);
  const VkResult listed = vkEnumeratePhysicalDevices(instance, &count, devices.data());
  // VK_INCOMPLETE is fine here: a device appeared between the calls, and the `count` handles that
  // were written are still valid.
  if (listed != VK_SUCCESS && listed != VK_INCOMPLETE) return false;

  AdapterChoice choice;
  for (uint32_t i = 0; i < count; ++i) {
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(devices[i], &properties);
    VkPhysicalDeviceMemoryProperties memory;
    vkGetPhysicalDeviceMemoryProperties(devices[i], &memory);
    uint32_t family = 0;
    // Devices that fall short are dropped before Consider sees them, because HasChoice alone
    // decides the return value.
    if (!FindComputeQueueFamily(devices[i], family) || !MeetsPipelineLimits(properties.limits) || !HasHostVisibleMemory(memory)) continue;
    const uint64_t deviceLocal = LargestDeviceLocalHeap(memory);
    // Rank goes before memory: a CPU device with 32 GiB listed first is replaced by a GPU with 4
    // GiB. Each device accepted here overwrites every field of `out`, so the last one accepted is
    // the result.
    if (!choice.Consider(AdapterRank(properties), deviceLocal)) continue;
    out.physicalDevice = devices[i];
    out.computeQueueFamily = family;
    out.limits = properties.limits;
    out.memory = memory;
    out.description.dedicatedVideoMemory = deviceLocal;
    Utf8ToUtf16(properties.deviceName, VK_MAX_PHYSICAL_DEVICE_NAME_SIZE, out.description.description, kAdapterDescriptionLength);
    DescribeLoopLimit(devices[i], properties, out);
  }
  return choice.HasChoice();
}

// Enables no extensions and no optional features, so shaders run on this device must keep to what
// core Vulkan guarantees. The driver properties extension needs no enabling, as it is only queried
// on the physical device.
VkDevice CreateComputeDevice(const VulkanAdapter& adapter) {
  const float priority = 1.0f;
  auto queue = VulkanInfo<VkDeviceQueueCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO);
  queue.queueFamilyIndex = adapter.computeQueueFamily;
  queue.queueCount = 1;
  queue.pQueuePriorities = &priority;
  auto info = VulkanInfo<VkDeviceCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO);
  info.queueCreateInfoCount = 1;
  info.pQueueCreateInfos = &queue;
  VkDevice device = VK_NULL_HANDLE;
  if (vkCreateDevice(adapter.physicalDevice, &info, nullptr, &device) != VK_SUCCESS) return VK_NULL_HANDLE;
  return device;
}

bool HasSharedDeviceMemory(const VkPhysicalDeviceMemoryProperties& memory) {
  // No buffer exists yet, so all types are allowed. A given buffer may still exclude the type
  // found here, in which case its creation as kSharedResult fails.
  return ChooseMemoryType(memory, ~0u, kSharedMemory, 0) != kNoMemoryType;
}

bool CreateVulkanBuffer(VkDevice device, const VkPhysicalDeviceMemoryProperties& memory, uint64_t bytes, VkBufferUsageFlags usage,
                        MemoryUse use, VulkanBuffer& out) {
  // Overwrites without freeing: a buffer that `out` still holds must be destroyed by the caller
  // beforehand.
  out = VulkanBuffer{};
  auto info = VulkanInfo<VkBufferCreateInfo>(VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO);
  info.size = bytes;
  info.usage = usage;
  info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  if (vkCreateBuffer(device, &info, nullptr, &out.buffer) != VK_SUCCESS) {
    out.buffer = VK_NULL_HANDLE;
    return false;
  }
  VkMemoryRequirements requirements;
  vkGetBufferMemoryRequirements(device, out.buffer, &requirements);

  VkMemoryPropertyFlags required = 0;
  // Device-local memory is a wish and not a demand, so a GPU-only buffer can still land in other
  // memory the buffer allows.
  VkMemoryPropertyFlags preferred = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
  if (use == MemoryUse::kUpload) {
    required = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
    // Coherent memory spares the flush after each CPU write.
    preferred = VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
  } else if (use == MemoryUse::kReadback) {
    required = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
    // Cached memory makes CPU reads fast and coherent memory spares the invalidate; a type with
    // both wins, and either alone counts the same.
    preferred = VK_MEMORY_PROPERTY_HOST_CACHED_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
  } else if (use == MemoryUse::kSharedResult) {
    required = kSharedMemory;
    preferred = VK_MEMORY_PROPERTY_HOST_CACHED_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
  }
  const uint32_t type = ChooseMemoryType(memory, requirements.memoryTypeBits, required, preferred);
  auto allocation = VulkanInfo<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
  allocation.allocationSize = requirements.size;
  allocation.memoryTypeIndex = type;
  // The type is tested first, so the marker for no type never reaches the driver as an index.
  if (type == kNoMemoryType || vkAllocateMemory(device, &allocation, nullptr, &out.memory) != VK_SUCCESS) {
    // Nulled so that the destroy call frees only the buffer handle.
    out.memory = VK_NULL_HANDLE;
    DestroyVulkanBuffer(device, out);
    return false;
  }
  // Remembered from the type actually chosen, as coherence is only preferred; the flush and
  // invalidate calls rely on it.
  out.coherent = (memory.memoryTypes[type].propertyFlags & VK_MEMORY_PROPERTY_HOST_COHERENT_BIT) != 0;
  if (vkBindBufferMemory(device, out.buffer, out.memory, 0) != VK_SUCCESS ||
      (use != MemoryUse::kDeviceLocal && vkMapMemory(device, out.memory, 0, VK_WHOLE_SIZE, 0, &out.mapping) != VK_SUCCESS)) {
    // A non-null mapping would make the destroy call unmap memory that was never mapped.
    out.mapping = nullptr;
    DestroyVulkanBuffer(device, out);
    return false;
  }
  return true;
}

// Copes with a half-built buffer by testing each handle, and frees the memory last, after the
// buffer bound to it. The record is emptied, so a second call does nothing. The GPU must have
// finished with the buffer.
void DestroyVulkanBuffer(VkDevice device, VulkanBuffer& buffer) noexcept {
  if (buffer.mapping != nullptr) vkUnmapMemory(device, buffer.memory);
  if (buffer.buffer != VK_NULL_HANDLE) vkDestroyBuffer(device, buffer.buffer, nullptr);
  if (buffer.memory != VK_NULL_HANDLE) vkFreeMemory(device, buffer.memory, nullptr);
  buffer = VulkanBuffer{};
}

bool FlushHostWrites(VkDevice device, const VulkanBuffer& buffer) { return FlushOrInvalidate(device, buffer, true); }
bool InvalidateForHostReads(VkDevice device, const VulkanBuffer& buffer) { return FlushOrInvalidate(device, buffer, false); }

VkDescriptorSetLayout CreateShaderBindingLayout(VkDevice device) {
  VkDescriptorSetLayoutBinding bindings[3] = {};
  for (uint32_t i = 0; i < 3; ++i) {
    bindings[i].binding = i;
    // Bindings 0 and 1 are the same descriptor type: Vulkan has no read-only storage type, so
    // read-only access is declared in the shader.
    bindings[i].descriptorType = i == kUniformBinding ? VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER : VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
    bindings[i].descriptorCount = 1;
    bindings[i].stageFlags = VK_SHADER_STAGE_COMPUTE_BIT;
  }
  auto info = VulkanInfo<VkDescriptorSetLayoutCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO);
  info.bindingCount = 3;
  info.pBindings = bindings;
  VkDescriptorSetLayout layout = VK_NULL_HANDLE;
  if (vkCreateDescriptorSetLayout(device, &info, nullptr, &layout) != VK_SUCCESS) return VK_NULL_HANDLE;
  return layout;
}

VkDescriptorPool CreateShaderBindingPool(VkDevice device, uint32_t sets) {
  // Two storage and one uniform descriptor per set, as in the shared layout: 3 sets need 6 and 3.
  // The pool is made without the flag for freeing single sets, so they go back together when it is
  // reset or destroyed.
  const VkDescriptorPoolSize sizes[2] = {{VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 2 * sets}, {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, sets}};
  auto info = VulkanInfo<VkDescriptorPoolCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO);
  info.maxSets = sets;
  info.poolSizeCount = 2;
  info.pPoolSizes = sizes;
  VkDescriptorPool pool = VK_NULL_HANDLE;
  if (vkCreateDescriptorPool(device, &info, nullptr, &pool) != VK_SUCCESS) return VK_NULL_HANDLE;
  return pool;
}

// `offset` must be a multiple of the device's minimum alignment for the descriptor type, and the
// set must not be in use by submitted work that is still pending.
void WriteBufferBinding(VkDevice device, VkDescriptorSet set, uint32_t binding, VkBuffer buffer, uint64_t offset, uint64_t range) {
  VkDescriptorBufferInfo view{buffer, offset, range};
  auto write = VulkanInfo<VkWriteDescriptorSet>(VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET);
  write.dstSet = set;
  write.dstBinding = binding;
  write.descriptorCount = 1;
  write.descriptorType = binding == kUniformBinding ? VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER : VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
  write.pBufferInfo = &view;
  vkUpdateDescriptorSets(device, 1, &write, 0, nullptr);
}

VkCommandPool CreateCommandPool(VkDevice device, uint32_t queueFamily) {
  // No flags are set, so a command buffer cannot be reset by itself: recording again means
  // resetting the whole pool first.
  auto info = VulkanInfo<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
  info.queueFamilyIndex = queueFamily;
  VkCommandPool pool = VK_NULL_HANDLE;
  if (vkCreateCommandPool(device, &info, nullptr, &pool) != VK_SUCCESS) return VK_NULL_HANDLE;
  return pool;
}

VkCommandBuffer AllocateCommandList(VkDevice device, VkCommandPool pool) {
  auto info = VulkanInfo<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
  info.commandPool = pool;
  info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
  info.commandBufferCount = 1;
  VkCommandBuffer list = VK_NULL_HANDLE;
  if (vkAllocateCommandBuffers(device, &info, &list) != VK_SUCCESS) return VK_NULL_HANDLE;
  return list;
}

VkFence CreateFence(VkDevice device) {
  const auto info = VulkanInfo<VkFenceCreateInfo>(VK_STRUCTURE_TYPE_FENCE_CREATE_INFO);
  VkFence fence = VK_NULL_HANDLE;
  if (vkCreateFence(device, &info, nullptr, &fence) != VK_SUCCESS) return VK_NULL_HANDLE;
  return fence;
}

VkPipelineLayout CreatePipelineLayout(VkDevice device, VkDescriptorSetLayout setLayout) {
  auto info = VulkanInfo<VkPipelineLayoutCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO);
  // There are no push constant ranges, so small per-dispatch values have to travel through the
  // uniform binding.
  info.setLayoutCount = 1;
  info.pSetLayouts = &setLayout;
  VkPipelineLayout layout = VK_NULL_HANDLE;
  if (vkCreatePipelineLayout(device, &info, nullptr, &layout) != VK_SUCCESS) return VK_NULL_HANDLE;
  return layout;
}

void RecordBufferBarrier(VkCommandBuffer list, VkBuffer buffer, VkAccessFlags srcAccess, VkAccessFlags dstAccess,
                         VkPipelineStageFlags srcStage, VkPipelineStageFlags dstStage) {
  auto barrier = VulkanInfo<VkBufferMemoryBarrier>(VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER);
  barrier.srcAccessMask = srcAccess;
  barrier.dstAccessMask = dstAccess;
  // Both families are ignored because no queue ownership changes hands; the barrier only orders
  // access and makes writes visible.
  barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.buffer = buffer;
  barrier.offset = 0;
  barrier.size = VK_WHOLE_SIZE;
  vkCmdPipelineBarrier(list, srcStage, dstStage, 0, 0, nullptr, 1, &barrier, 0, nullptr);
}

VkShaderModule CreateShaderModule(VkDevice device, std::span<const uint32_t> spirv) {
  auto info = VulkanInfo<VkShaderModuleCreateInfo>(VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO);
  // Vulkan wants the size in bytes, not words: 100 words give 400.
  info.codeSize = spirv.size_bytes();
  info.pCode = spirv.data();
  VkShaderModule module = VK_NULL_HANDLE;
  if (vkCreateShaderModule(device, &info, nullptr, &module) != VK_SUCCESS) return VK_NULL_HANDLE;
  return module;
}

VkPipeline CreateComputePipeline(VkDevice device, VkPipelineLayout layout, VkShaderModule module, const char* entryPoint) {
  auto info = VulkanInfo<VkComputePipelineCreateInfo>(VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO);
  // VulkanInfo sets the type of the outer record only, so the nested stage record needs its own.
  info.stage.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
  info.stage.stage = VK_SHADER_STAGE_COMPUTE_BIT;
  info.stage.module = module;
  info.stage.pName = entryPoint;
  info.layout = layout;
  VkPipeline pipeline = VK_NULL_HANDLE;
  // Compiles without a pipeline cache object. The module is needed only during this call and may
  // be destroyed once the pipeline exists.
  if (vkCreateComputePipelines(device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline) != VK_SUCCESS) return VK_NULL_HANDLE;
  return pipeline;
}

}  // namespace velmoor
