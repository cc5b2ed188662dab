// The WebGPU tag scorer: every call gets its own device from a fresh
// adapter, builds the pipeline and buffers in the order of the other
// backends, runs the scoring dispatches, waits, copies the scores out and
// destroys the device (and with it every object of the call) before it
// returns, on every path.
//
// One dispatch holds at most the device's workgroups per dimension, and one
// view at most its storage view, so larger arrays are scored in slices
// (frame_plan.h's PlanDispatchSlices), each with its own views of the masks
// and scores and its own count: at 65,535 groups of 256 masks those views
// are 134,215,680 and 67,107,840 bytes, inside the storage view every device
// offers.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "common/result.h"
#include "gpu/context/device_calls_webgpu.h"
#include "gpu/render/frame_plan.h"
#include "gpu/tags/tag_scorer_backend.h"
#include "gpu/tags/tag_shader.h"
#include "gpu/tags/tag_shader_wgsl.h"

namespace velmoor {
namespace {

// The Query constants as the shader's uniform holds them.
struct QueryConstants {
  uint32_t qlow;
  uint32_t qhigh;
  uint32_t count;
  uint32_t pad;
};

// The call's device; destroying it gives back everything made on it.
struct ScorerDevice {
  uint32_t handle = 0;
  WebGpuDeviceLimits limits = {};
  ScorerDevice() = default;
  ScorerDevice(const ScorerDevice&) = delete;
  ScorerDevice& operator=(const ScorerDevice&) = delete;
  ~ScorerDevice() { velmoor_webgpu_release(handle); }
};

// The call's other handles, freed in reverse order of creation (the device
// has destroyed their objects by then or does so right after).
struct ScorerObjects {
  uint32_t shader = 0, bindingLayout = 0, pipeline = 0, masks = 0, scores = 0, readback = 0, constants = 0;
  std::unique_ptr<uint32_t[]> groups;
  uint32_t groupCount = 0;
  ScorerObjects() = default;
  ScorerObjects(const ScorerObjects&) = delete;
  ScorerObjects& operator=(const ScorerObjects&) = delete;
  ~ScorerObjects() {
    for (uint32_t i = groupCount; i > 0; --i) velmoor_webgpu_release(groups[i - 1]);
    for (uint32_t handle : {constants, readback, scores, masks, pipeline, bindingLayout, shader}) velmoor_webgpu_release(handle);
  }
};

}  // namespace

uint32_t ScoreTagsOnGpu(const uint64_t* masks, uint32_t count, uint64_t query, uint32_t* scores) {
  ScorerDevice device;
  ScorerObjects o;  // freed before the device is destroyed
  device.handle = velmoor_webgpu_request_device(&device.limits);
  if (device.handle == 0) return device.limits.status == kWebGpuNoAdapter ? kNoAdapter : kGpuFailure;
  const uint32_t d = device.handle;

  o.shader = velmoor_webgpu_create_shader_module(d, kTagShaderWgsl.data(), static_cast<uint32_t>(kTagShaderWgsl.size()));
  if (o.shader == 0) return kGpuFailure;
  o.bindingLayout = velmoor_webgpu_create_binding_layout(d);
  if (o.bindingLayout == 0) return kGpuFailure;
  o.pipeline = velmoor_webgpu_create_compute_pipeline(d, o.bindingLayout, o.shader, kTagEntryPoint);
  if (o.pipeline == 0) return kGpuFailure;

  const uint64_t maskBytes = uint64_t{count} * 8;
  const uint64_t scoreBytes = uint64_t{count} * 4;
  // A slice's view of the masks also stays within one storage view.
  const double groupsInView = device.limits.maxStorageBufferBindingSize / (8.0 * kTagGroupSize);
  const auto groupsPerSlice = static_cast<uint32_t>(std::min<double>(device.limits.maxComputeWorkgroupsPerDimension, groupsInView));
  const DispatchSlices slices = PlanDispatchSlices(count, kTagGroupSize, groupsPerSlice);
  const uint64_t alignment = device.limits.minUniformBufferOffsetAlignment > 0 ? device.limits.minUniformBufferOffsetAlignment : 1;
  const uint64_t constantStride = (sizeof(QueryConstants) + alignment - 1) / alignment * alignment;
  const uint64_t constantBytes = constantStride * slices.count;
  // Beyond the adapter's limits WebGPU would only report an error later.
  if (slices.count == 0 || static_cast<double>(maskBytes) > device.limits.maxBufferSize) return kGpuFailure;
  if ((o.masks = velmoor_webgpu_create_buffer(d, static_cast<double>(maskBytes), kWebGpuStorage | kWebGpuCopyDestination)) == 0 ||
      (o.scores = velmoor_webgpu_create_buffer(d, static_cast<double>(scoreBytes), kWebGpuStorage | kWebGpuCopySource)) == 0 ||
      (o.readback = velmoor_webgpu_create_buffer(d, static_cast<double>(scoreBytes), kWebGpuMapRead | kWebGpuCopyDestination)) == 0 ||
      (o.constants = velmoor_webgpu_create_buffer(d, static_cast<double>(constantBytes), kWebGpuUniform | kWebGpuCopyDestination)) == 0)
    return kGpuFailure;

  std::unique_ptr<unsigned char[]> constants(new (std::nothrow) unsigned char[constantBytes]());
  o.groups.reset(new (std::nothrow) uint32_t[slices.count]());
  if (!constants || !o.groups) return kGpuFailure;
  for (uint32_t slice = 0; slice < slices.count; ++slice) {
    const DispatchSlice part = slices.At(slice);
    const QueryConstants values{static_cast<uint32_t>(query), static_cast<uint32_t>(query >> 32), part.count, 0};
    std::memcpy(constants.get() + constantStride * slice, &values, sizeof values);
    o.groups[slice] = velmoor_webgpu_create_bind_group(d, o.bindingLayout, o.masks, static_cast<double>(part.first * 8),
                                                       static_cast<double>(uint64_t{part.count} * 8), o.scores,
                                                       static_cast<double>(part.first * 4), static_cast<double>(uint64_t{part.count} * 4),
                                                       o.constants, static_cast<double>(constantStride * slice), sizeof(QueryConstants));
    o.groupCount = slice + 1;
    if (o.groups[slice] == 0) return kGpuFailure;
  }
  velmoor_webgpu_write_buffer(d, o.masks, 0, masks, static_cast<double>(maskBytes));
  velmoor_webgpu_write_buffer(d, o.constants, 0, constants.get(), static_cast<double>(constantBytes));

  const uint32_t commands = velmoor_webgpu_begin_commands(d);
  if (commands == 0) return kGpuFailure;
  for (uint32_t slice = 0; slice < slices.count; ++slice)
    velmoor_webgpu_dispatch(commands, o.pipeline, o.groups[slice], slices.At(slice).groups);
  velmoor_webgpu_copy_after_pass(commands, o.scores, o.readback, static_cast<double>(scoreBytes));
  if (velmoor_webgpu_submit(d, commands) == 0) return kGpuFailure;
  // The scores reach the caller's array only when the work succeeded.
  if (velmoor_webgpu_wait(d, o.readback, scores, static_cast<double>(scoreBytes)) == 0) return kGpuFailure;
  return kOk;
}

}  // namespace velmoor
