// One render of Draw commands on the process-wide context.
#pragma once

#include <cstdint>

#include "common/draw_command.h"
#include "gpu/context/render_context.h"

namespace velmoor {

inline constexpr uint32_t kMaxGpuSurfaceDimension = 16384;

// Bytes of GPU buffers a render needs: the commands plus the pixel buffer and its readback copy.
constexpr uint64_t RenderMemoryNeed(uint32_t commandCount, uint32_t width, uint32_t height) {
  return uint64_t{commandCount} * sizeof(DrawCommand) + 2 * (uint64_t{width} * height * 4);
}

// Checks, budget, then under contextLock: bring-up, buffer growth, upload,
// the frame plan, its submissions and waits, copy out, the withheld commands
// drawn on the CPU. Result VELMOOR_OK, VELMOOR_INVALID_ARGUMENT,
// VELMOOR_OVER_BUDGET or VELMOOR_GPU_FAILURE.
uint32_t RenderOnContext(RenderContext& context, const DrawCommand* commands, uint32_t commandCount, uint32_t width, uint32_t height,
                         uint32_t background, uint32_t* pixels, uint64_t memoryBudget);

// Grows the buffers to exactly what is needed when they are too small; never shrinks them.
bool EnsureBuffers(RenderContext& context, uint64_t commandBytes, uint64_t pixelBytes);

}  // namespace velmoor
