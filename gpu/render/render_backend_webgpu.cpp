// The WebGPU pass of the command renderer, in the order of the other
// backends: clear, draw, copy to the readback buffer, submit, wait. The
// frame plan (frame_plan.h) says which passes each submission has; every
// pass has its own bind group and constants region, since a storage view is
// part of a bind group here. WebGPU orders the dispatches of a pass itself
// (each sees what the one before wrote) and keeps track of the buffers'
// states, so no barrier or transition is recorded.
#include <algorithm>
#include <cstring>

#include "common/draw_command.h"
#include "gpu/context/render_device_webgpu.h"
#include "gpu/render/render_backend.h"

namespace velmoor {
namespace {

// The bind group of `pass` viewing `bytes` of the pixels from `firstByte`:
// made again only when that view changed or the buffers were replaced.
bool EnsurePassGroup(RenderDevice& d, uint32_t pass, uint64_t firstByte, uint64_t bytes) {
  if (d.passGroups[pass] != 0 && d.passViewFirstByte[pass] == firstByte && d.passViewBytes[pass] == bytes) return true;
  velmoor_webgpu_release(d.passGroups[pass]);
  d.passGroups[pass] =
      velmoor_webgpu_create_bind_group(d.device, d.bindingLayout, d.commandBuffer, 0, static_cast<double>(d.commandBlock.size),
                                       d.pixelBuffer, static_cast<double>(firstByte), static_cast<double>(bytes), d.frameConstants,
                                       static_cast<double>(d.constantStride * pass), sizeof(FrameConstants));
  d.passViewFirstByte[pass] = firstByte;
  d.passViewBytes[pass] = bytes;
  return d.passGroups[pass] != 0;
}

// Whether `bytes` fit one buffer of the device (and, for a buffer the
// shaders view whole, one storage view).
bool FitsBuffer(const RenderDevice& d, uint64_t bytes) { return static_cast<double>(bytes) <= d.limits.maxBufferSize; }
bool FitsView(const RenderDevice& d, uint64_t bytes) { return static_cast<double>(bytes) <= d.limits.maxStorageBufferBindingSize; }

}  // namespace

// WebGPU has no loop limit, and a browser resets a device whose work runs
// too long as a system's watchdog does: every device is given the work of
// one thread that a hardware device runs in milliseconds.
FrameLimits DeviceFrameLimits(const RenderDevice& d) noexcept {
  const double view = std::min(d.limits.maxStorageBufferBindingSize, d.limits.maxBufferSize);
  return {d.limits.maxComputeWorkgroupsPerDimension, static_cast<uint64_t>(view) / 4 * 4, {}, kHardwareWorkPerThread};
}

bool CreateCommandBuffer(RenderDevice& d, uint64_t bytes, void** mapping) {
  *mapping = nullptr;
  // Beyond the adapter's limits WebGPU would only report an error later.
  if (!FitsBuffer(d, bytes) || !FitsView(d, bytes) || !AllocateHostBlock(d.commandBlock, bytes)) return false;
  d.commandBuffer = velmoor_webgpu_create_buffer(d.device, static_cast<double>(bytes), kWebGpuStorage | kWebGpuCopyDestination);
  if (d.commandBuffer == 0) {
    FreeHostBlock(d.commandBlock);
    return false;
  }
  *mapping = d.commandBlock.bytes;
  return true;
}

void ReleaseCommandBuffer(RenderDevice& d) noexcept {
  ReleasePassGroups(d);  // they view the command buffer
  velmoor_webgpu_release(d.commandBuffer);
  d.commandBuffer = 0;
  FreeHostBlock(d.commandBlock);
}

bool CreatePixelBuffers(RenderDevice& d, uint64_t bytes, void** readbackMapping) {
  *readbackMapping = nullptr;
  if (!FitsBuffer(d, bytes) || !AllocateHostBlock(d.readbackBlock, bytes)) return false;
  d.pixelBuffer = velmoor_webgpu_create_buffer(d.device, static_cast<double>(bytes), kWebGpuStorage | kWebGpuCopySource);
  if (d.pixelBuffer != 0)
    d.readbackBuffer = velmoor_webgpu_create_buffer(d.device, static_cast<double>(bytes), kWebGpuMapRead | kWebGpuCopyDestination);
  if (d.readbackBuffer == 0) {
    ReleasePixelBuffers(d);
    return false;
  }
  *readbackMapping = d.readbackBlock.bytes;
  return true;
}

void ReleasePixelBuffers(RenderDevice& d) noexcept {
  ReleasePassGroups(d);  // they view the pixel buffer
  velmoor_webgpu_release(d.pixelBuffer);
  velmoor_webgpu_release(d.readbackBuffer);
  d.pixelBuffer = 0;
  d.readbackBuffer = 0;
  FreeHostBlock(d.readbackBlock);
}

FrameOutcome RunSubmission(RenderDevice& d, const FramePlan& plan, uint32_t index) {
  const FrameSubmission& submission = plan.submissions[index];
  const bool last = index + 1 == plan.submissionCount;
  auto* constants = static_cast<unsigned char*>(d.constantsBlock.bytes);
  for (uint32_t pass = submission.firstPass; pass < submission.firstPass + submission.passCount; ++pass) {
    if (!EnsurePassGroup(d, pass, plan.passes[pass].viewFirstByte, plan.passes[pass].viewBytes)) return FrameOutcome::kFailedBeforeSubmit;
    std::memcpy(constants + d.constantStride * pass, &plan.passes[pass].constants, sizeof(FrameConstants));
  }
  // Written in queue order: this submission sees them, the one before does not.
  const uint64_t firstRegion = d.constantStride * submission.firstPass;
  velmoor_webgpu_write_buffer(d.device, d.frameConstants, static_cast<double>(firstRegion), constants + firstRegion,
                              static_cast<double>(d.constantStride * submission.passCount));
  velmoor_webgpu_write_buffer(d.device, d.commandBuffer, 0, d.commandBlock.bytes,
                              static_cast<double>(uint64_t{plan.commandCount} * sizeof(DrawCommand)));

  const uint32_t commands = velmoor_webgpu_begin_commands(d.device);
  if (commands == 0) return FrameOutcome::kFailedBeforeSubmit;
  for (uint32_t pass = submission.firstPass; pass < submission.firstPass + submission.passCount; ++pass) {
    const bool clear = plan.passes[pass].kind == FramePassKind::kClear;
    velmoor_webgpu_dispatch(commands, clear ? d.clearPipeline : d.drawPipeline, d.passGroups[pass], plan.passes[pass].groupCount);
  }
  if (last) velmoor_webgpu_copy_after_pass(commands, d.pixelBuffer, d.readbackBuffer, static_cast<double>(plan.surfaceBytes));
  if (velmoor_webgpu_submit(d.device, commands) == 0) return FrameOutcome::kFailedBeforeSubmit;
  // A lost device or an error WebGPU reports for the submission: the device
  // cannot be trusted any more, and the context gives it back.
  if (velmoor_webgpu_wait(d.device, last ? d.readbackBuffer : 0, d.readbackBlock.bytes,
                          last ? static_cast<double>(plan.surfaceBytes) : 0) == 0)
    return FrameOutcome::kFailedAfterSubmit;
  return FrameOutcome::kDone;
}

}  // namespace velmoor
