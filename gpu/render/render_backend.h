// The device work of one render, provided by each backend
// (render_backend_<backend>.cpp). The portable RenderOnContext decides when
// buffers grow and what a failure means; these functions only make the
// platform calls. All run with contextLock held.
#pragma once

#include <cstdint>

#include "common/draw_command.h"
#include "gpu/context/render_device.h"
#include "gpu/render/withheld_commands.h"

namespace velmoor {

// Upload buffer of exactly `bytes`, persistently mapped for writing. On
// failure nothing of it is left and *mapping is null.
bool CreateCommandBuffer(RenderDevice& device, uint64_t bytes, void** mapping);
// Unmaps and releases the command buffer, if there is one.
void ReleaseCommandBuffer(RenderDevice& device) noexcept;

// Device-local pixel buffer of exactly `bytes` (starting in the shader-write
// state) and a readback buffer of the same size, persistently mapped for
// reading. On failure nothing of them is left and *mapping is null.
bool CreatePixelBuffers(RenderDevice& device, uint64_t bytes, void** readbackMapping);
// Unmaps and releases the pixel and readback buffers, if there are any.
void ReleasePixelBuffers(RenderDevice& device) noexcept;

// The loop-pass limit of the device's lane groups; passes 0 where there is none.
LoopLimit DeviceLoopLimit(const RenderDevice& device) noexcept;

// The most bytes of the pixel buffer one shader view covers; a larger
// surface is drawn in bands of rows (band_plan.h). UINT64_MAX for no limit.
uint64_t DeviceViewBytes(const RenderDevice& device) noexcept;

struct FrameParams {
  const DrawCommand* commands;  // the commandCount commands already copied into the command mapping
  const WithholdRule* rule;     // the frame's bands (one when the surface fits one view) and what decided the withheld commands
  const WithheldCommands* withheld;  // those kept off the GPU (kind 0 in the mapping), drawn on the CPU afterwards
  uint32_t width;
  uint32_t height;
  uint32_t commandCount;
  uint32_t background;       // already masked with 0xFFFFFF
  uint64_t pixelCapacity;    // bytes of the pixel and readback buffers
  bool pixelsInCopySource;   // the pixel buffer must first go back to the shader-write state
};

enum class FrameOutcome {
  kDone,                // the surface is in the readback mapping; pixel buffer left in copy-source state
  kFailedBeforeSubmit,  // nothing was submitted: the device is as it was
  kFailedAfterSubmit,   // work may still be in flight: the caller must not reuse the device
};

// Records clear (over width x height pixels, in as many dispatches as the
// device's group limit needs), barrier, draw, transition and copy; submits,
// raises fenceValue by one when it signals, and waits for the GPU.
FrameOutcome RunFrame(RenderDevice& device, const FrameParams& frame, uint64_t& fenceValue);

}  // namespace velmoor
