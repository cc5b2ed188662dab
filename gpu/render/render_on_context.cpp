#include "gpu/render/render_on_context.h"

#include <cstring>

#include "common/pixel_buffer.h"
#include "common/result.h"
#include "gpu/context/process_forks.h"
#include "gpu/render/frame_plan.h"
#include "gpu/render/render_backend.h"

namespace velmoor {

bool EnsureBuffers(RenderContext& context, uint64_t commandBytes, uint64_t pixelBytes) {
  RenderDevice& device = *context.device;
  if (commandBytes > context.commandCapacity) {
    ReleaseCommandBuffer(device);
    context.commandMapping = nullptr;
    context.commandCapacity = 0;
    if (!CreateCommandBuffer(device, commandBytes, &context.commandMapping)) return false;
    context.commandCapacity = commandBytes;
  }
  if (pixelBytes > context.pixelCapacity) {
    ReleasePixelBuffers(device);
    context.readbackMapping = nullptr;
    context.pixelCapacity = 0;
    if (!CreatePixelBuffers(device, pixelBytes, &context.readbackMapping)) return false;
    context.pixelCapacity = pixelBytes;
  }
  return true;
}

uint32_t RenderOnContext(RenderContext& context, const DrawCommand* commands, uint32_t commandCount, uint32_t width, uint32_t height,
                         uint32_t background, uint32_t* pixels, uint64_t memoryBudget) {
  if (commands == nullptr || commandCount == 0 || pixels == nullptr || width == 0 || height == 0 ||
      width > uint32_t{kMaxSurfaceDimension} || height > uint32_t{kMaxSurfaceDimension} || commandCount > kMaxCommandCount)
    return kInvalidArgument;

  const uint64_t commandBytes = uint64_t{commandCount} * sizeof(DrawCommand);
  const uint64_t pixelBytes = uint64_t{width} * height * 4;
  if (memoryBudget == 0 || RenderMemoryNeed(commandCount, width, height) > memoryBudget) return kOverBudget;

  std::lock_guard lock(context.contextLock);
  const DriverCallScope driverCalls;
  if (!EnsureRenderContext(context)) return kGpuFailure;
  if (!EnsureBuffers(context, commandBytes, pixelBytes)) return kGpuFailure;

  FramePlan plan;
  if (!PlanFrame(DeviceFrameLimits(*context.device), width, height, commandCount, MaskColor(background), plan)) return kGpuFailure;

  auto* uploaded = static_cast<DrawCommand*>(context.commandMapping);
  std::memcpy(uploaded, commands, commandBytes);
  // Commands the GPU would walk far beyond the surface, that a band cannot
  // restate, or that a device ending loops early could cut short, are kept
  // off the GPU and drawn on the CPU afterwards; the GPU sets no order
  // between commands, so that is one of its own results.
  plan.withheld = WithholdCommands(commands, uploaded, commandCount, plan.rule, context.withheldIndices);
  for (uint32_t index = 0; index < plan.submissionCount; ++index) {
    if (index > 0) UploadBandCommands(plan, index, commands, uploaded);
    FrameOutcome outcome = RunSubmission(*context.device, plan, index);
    // Once one submission of the frame ran, any failure comes after submitted work.
    if (index > 0 && outcome == FrameOutcome::kFailedBeforeSubmit) outcome = FrameOutcome::kFailedAfterSubmit;
    switch (outcome) {
      case FrameOutcome::kDone:
        break;
      case FrameOutcome::kFailedBeforeSubmit:
        return kGpuFailure;
      case FrameOutcome::kFailedAfterSubmit:
        // The submitted list may still be running: give the whole context back
        // (the backend waits for idle where it can) so no later render resets
        // or overwrites objects the GPU still uses.
        ReleaseRenderContextLocked(context);
        return kGpuFailure;
    }
  }
  std::memcpy(pixels, context.readbackMapping, pixelBytes);
  DrawWithheldCommands(plan.withheld, commands, commandCount, plan.rule, pixels);
  return kOk;
}

}  // namespace velmoor
