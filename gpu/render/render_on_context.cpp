#include "gpu/render/render_on_context.h"

#include <algorithm>
#include <cstring>

#include "common/pixel_buffer.h"
#include "common/result.h"
#include "gpu/render/render_backend.h"
#include "gpu/render/shader_loop_passes.h"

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
    context.pixelsInCopySource = false;
  }
  return true;
}

uint32_t RenderOnContext(RenderContext& context, const DrawCommand* commands, uint32_t commandCount, uint32_t width, uint32_t height,
                         uint32_t background, uint32_t* pixels, uint64_t memoryBudget) {
  if (commands == nullptr || commandCount == 0 || pixels == nullptr || width == 0 || height == 0 || width > kMaxGpuSurfaceDimension ||
      height > kMaxGpuSurfaceDimension || commandCount > kMaxCommandCount)
    return kInvalidArgument;
  // The shader would never finish such a line and the GPU would hang.
  if (std::any_of(commands, commands + commandCount, ShaderLoopNeverEnds)) return kInvalidArgument;

  const uint64_t commandBytes = uint64_t{commandCount} * sizeof(DrawCommand);
  const uint64_t pixelBytes = uint64_t{width} * height * 4;
  if (memoryBudget == 0 || RenderMemoryNeed(commandCount, width, height) > memoryBudget) return kOverBudget;

  std::lock_guard lock(context.contextLock);
  if (!EnsureRenderContext(context)) return kGpuFailure;
  if (!EnsureBuffers(context, commandBytes, pixelBytes)) return kGpuFailure;

  std::memcpy(context.commandMapping, commands, commandBytes);
  // Commands a device that ends loops early could cut short are kept off the
  // GPU and drawn on the CPU afterwards; the GPU sets no order between
  // commands, so that is one of its own results.
  const LoopLimit limit = DeviceLoopLimit(*context.device);
  const WithheldCommands withheld = WithholdCommands(commands, static_cast<DrawCommand*>(context.commandMapping), commandCount, width,
                                                     height, limit, context.withheldIndices);
  const FrameParams frame{commands, &withheld, width, height, commandCount, MaskColor(background), context.pixelCapacity,
                          context.pixelsInCopySource};
  switch (RunFrame(*context.device, frame, context.fenceValue)) {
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
  std::memcpy(pixels, context.readbackMapping, pixelBytes);
  DrawWithheldCommands(withheld, commands, commandCount, width, height, limit, pixels);
  context.pixelsInCopySource = true;
  return kOk;
}

}  // namespace velmoor
