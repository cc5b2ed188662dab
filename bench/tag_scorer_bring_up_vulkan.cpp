/*
 * Times one build and teardown of a Vulkan compute pipeline, reading the clock between stages.
 * Later stages use handles from earlier ones, so a failure after adapter selection leaves the
 * dependent handles null and control still falls through to the shared teardown. Without an
 * instance or adapter it returns early and leaves `out` untouched.
 */
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/tag_scorer_bring_up.h"
#include "gpu/context/compute_objects_vulkan.h"
#include "gpu/context/hlsl_compiler_vulkan.h"
#include "gpu/tags/tag_shader.h"

namespace velmoor {
namespace {

using Clock = std::chrono::steady_clock;
// Keeps the fraction: 1500 microseconds give 1.5.
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

}  // namespace

bool TimeScorerBringUp(ScorerBringUpTimes& out) {
  const auto t0 = Clock::now();
  VkInstance instance = CreateVulkanInstance();
  VulkanAdapter adapter;
  if (instance == VK_NULL_HANDLE) return false;
  if (!SelectVulkanAdapter(instance, adapter)) {
    vkDestroyInstance(instance, nullptr);
    return false;
  }
  const auto t1 = Clock::now();
  VkDevice device = CreateComputeDevice(adapter);
  VkCommandPool pool = device != VK_NULL_HANDLE ? CreateCommandPool(device, adapter.computeQueueFamily) : VK_NULL_HANDLE;
  const auto t2 = Clock::now();
  std::vector<uint32_t> code;
  // Needs no device, so it runs and is timed even when device or pool creation failed.
  const bool compiled = CompileHlslCompute(kTagShader, kTagEntryPoint, code);
  const auto t3 = Clock::now();
  VkShaderModule module = VK_NULL_HANDLE;
  VkDescriptorSetLayout bindings = VK_NULL_HANDLE;
  VkPipelineLayout layout = VK_NULL_HANDLE;
  VkPipeline pipeline = VK_NULL_HANDLE;
  if (pool != VK_NULL_HANDLE && compiled) {
    module = CreateShaderModule(device, code);
    bindings = CreateShaderBindingLayout(device);
    if (module != VK_NULL_HANDLE && bindings != VK_NULL_HANDLE) layout = CreatePipelineLayout(device, bindings);
    if (layout != VK_NULL_HANDLE) pipeline = CreateComputePipeline(device, layout, module, kTagEntryPoint);
  }
  const auto t4 = Clock::now();
  // Vulkan wants child objects destroyed before their device, and the device before its instance.
  if (device != VK_NULL_HANDLE) {
    if (pipeline != VK_NULL_HANDLE) vkDestroyPipeline(device, pipeline, nullptr);
    if (layout != VK_NULL_HANDLE) vkDestroyPipelineLayout(device, layout, nullptr);
    if (bindings != VK_NULL_HANDLE) vkDestroyDescriptorSetLayout(device, bindings, nullptr);
    if (module != VK_NULL_HANDLE) vkDestroyShaderModule(device, module, nullptr);
    if (pool != VK_NULL_HANDLE) vkDestroyCommandPool(device, pool, nullptr);
    vkDestroyDevice(device, nullptr);
  }
  vkDestroyInstance(instance, nullptr);
  const auto t5 = Clock::now();
  out = {Ms(t0, t1), Ms(t1, t2), Ms(t2, t3), Ms(t3, t4), Ms(t4, t5)};
  // The pipeline handle alone tells success, since it is created only once pool, bytecode, module
  // and both layouts exist; on false, `out` may hold times of a partial run.
  return pipeline != VK_NULL_HANDLE;
}

}  // namespace velmoor
