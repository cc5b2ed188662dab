// Frames of the fault-injecting device: each pass of a submission executed on
// the CPU as the command shader would run it (a clear pass fills its view's
// first w x h pixels with the background, a draw pass draws the uploaded
// commands with the shader's rules into its view, kind 0 skipped), the last
// submission copying the surface into the readback mapping. Every step can
// fail on cue; a call outside the backend's contract counts as a breach.
#include <cstring>

#include "gpu/context/render_device_fake.h"
#include "gpu/render/command_shader.h"
#include "gpu/render/cpu_command_draw.h"
#include "gpu/render/render_backend.h"

namespace velmoor {
namespace {

using fake::FakeObject;
using fake::FakeStep;
using fake::StepFails;

// The pixels one pass's shader sees, or null (a breach) when its view or
// dispatch lies outside what the device allows.
uint32_t* PassView(RenderDevice& d, const FramePass& pass) {
  const uint64_t pixelBytes = d.pixelBuffer.bytes.size();
  const uint64_t surface = uint64_t{pass.constants.w} * pass.constants.h * 4;
  const bool inBuffer = pass.viewFirstByte % 4 == 0 && pass.viewBytes <= pixelBytes && pass.viewFirstByte <= pixelBytes - pass.viewBytes;
  const bool inLimits = pass.viewBytes <= d.limits.viewBytes && pass.groupCount <= d.limits.groupsPerDispatch;
  if (!inBuffer || !inLimits || surface > pass.viewBytes) {
    fake::CountBreach();
    return nullptr;
  }
  return reinterpret_cast<uint32_t*>(d.pixelBuffer.bytes.data() + pass.viewFirstByte);
}

void RunClear(const FramePass& pass, uint32_t* view) {
  const uint64_t pixels = uint64_t{pass.constants.w} * pass.constants.h;
  const uint64_t threads = uint64_t{pass.groupCount} * kClearGroupSize;
  for (uint64_t at = 0; at < pixels && at < threads; ++at) view[at] = pass.constants.background;
}

void RunDraw(RenderDevice& d, const FramePass& pass, uint32_t* view) {
  const uint64_t threads = uint64_t{pass.groupCount} * kDrawGroupSize;
  if (uint64_t{pass.constants.commandCount} * sizeof(DrawCommand) > d.commandBuffer.bytes.size()) {
    fake::CountBreach();
    return;
  }
  const auto* commands = reinterpret_cast<const DrawCommand*>(d.commandBuffer.bytes.data());
  for (uint64_t i = 0; i < pass.constants.commandCount && i < threads; ++i)
    DrawCommandOnCpu(commands[i], view, pass.constants.w, pass.constants.h);
}

}  // namespace

FrameLimits DeviceFrameLimits(const RenderDevice& d) noexcept { return d.limits; }

bool CreateCommandBuffer(RenderDevice& d, uint64_t bytes, void** mapping) {
  *mapping = nullptr;
  if (StepFails(FakeStep::kCommandBuffer)) return false;
  CreateFakeBuffer(d.commandBuffer, bytes, FakeObject::kCommandBuffer);
  if (StepFails(FakeStep::kMap)) {
    ReleaseCommandBuffer(d);
    return false;
  }
  *mapping = d.commandBuffer.bytes.data();
  return true;
}

void ReleaseCommandBuffer(RenderDevice& d) noexcept { ReleaseFakeBuffer(d.commandBuffer, FakeObject::kCommandBuffer); }

bool CreatePixelBuffers(RenderDevice& d, uint64_t bytes, void** readbackMapping) {
  *readbackMapping = nullptr;
  if (StepFails(FakeStep::kPixelBuffers)) return false;
  CreateFakeBuffer(d.pixelBuffer, bytes, FakeObject::kPixelBuffer);
  bool made = !StepFails(FakeStep::kPixelBuffers);
  if (made) {
    CreateFakeBuffer(d.readbackBuffer, bytes, FakeObject::kReadbackBuffer);
    made = !StepFails(FakeStep::kMap);
  }
  if (!made) {
    ReleasePixelBuffers(d);
    return false;
  }
  *readbackMapping = d.readbackBuffer.bytes.data();
  return true;
}

void ReleasePixelBuffers(RenderDevice& d) noexcept {
  ReleaseFakeBuffer(d.pixelBuffer, FakeObject::kPixelBuffer);
  ReleaseFakeBuffer(d.readbackBuffer, FakeObject::kReadbackBuffer);
}

FrameOutcome RunSubmission(RenderDevice& d, const FramePlan& plan, uint32_t index) {
  if (!d.commandBuffer.exists || !d.readbackBuffer.exists || index >= plan.submissionCount ||
      plan.surfaceBytes > d.readbackBuffer.bytes.size()) {
    fake::CountBreach();
    return FrameOutcome::kFailedBeforeSubmit;
  }
  if (StepFails(FakeStep::kRecord)) return FrameOutcome::kFailedBeforeSubmit;
  // From here the work counts as submitted, as on the real devices.
  if (StepFails(FakeStep::kSubmit)) return FrameOutcome::kFailedAfterSubmit;
  for (const FramePass& pass : plan.PassesOf(plan.submissions[index])) {
    uint32_t* view = PassView(d, pass);
    if (view == nullptr) continue;
    if (pass.kind == FramePassKind::kClear)
      RunClear(pass, view);
    else
      RunDraw(d, pass, view);
  }
  if (index + 1 == plan.submissionCount)
    std::memcpy(d.readbackBuffer.bytes.data(), d.pixelBuffer.bytes.data(), static_cast<size_t>(plan.surfaceBytes));
  // The work ran: what fails now leaves finished pixels in the readback mapping.
  if (StepFails(FakeStep::kWait) || StepFails(FakeStep::kDeviceRemovedAfterWait)) return FrameOutcome::kFailedAfterSubmit;
  return FrameOutcome::kDone;
}

}  // namespace velmoor
