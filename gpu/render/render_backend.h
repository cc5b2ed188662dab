// The device work of one render, provided by each backend
// (render_backend_<backend>.cpp). The portable RenderOnContext decides when
// buffers grow, plans the frame (frame_plan.h) and decides what a failure
// means; these functions only make the platform calls. All run with
// contextLock held.
#pragma once

#include <cstdint>

#include "gpu/context/render_device.h"
#include "gpu/render/frame_plan.h"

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

// The limits the frame plan of this device keeps to.
FrameLimits DeviceFrameLimits(const RenderDevice& device) noexcept;

enum class FrameOutcome {
  kDone,                // the submission has finished; after the last, the surface is in the readback mapping
  kFailedBeforeSubmit,  // nothing was submitted: the device is as it was
  kFailedAfterSubmit,   // work may still be in flight: the caller must not reuse the device
};

// Records submission `index` of `plan` pass by pass, submits it and waits
// for the GPU. The first submission brings the pixel buffer back from the
// copy of the previous frame; the last ends with the copy of the surface
// into the readback buffer. The commands are already in the command mapping
// as this submission draws them.
FrameOutcome RunSubmission(RenderDevice& device, const FramePlan& plan, uint32_t index);

}  // namespace velmoor
