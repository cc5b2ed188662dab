// The fault-injecting device's state (fake_device_control.h), shared by its
// bring-up (render_device_fake.cpp) and its frames (render_backend_fake.cpp).
// Buffers are host memory; a missing buffer is an empty one.
#pragma once

#include <cstdint>
#include <vector>

#include "gpu/context/fake_device_control.h"
#include "gpu/context/render_device.h"
#include "gpu/render/frame_plan.h"

namespace velmoor {

struct FakeBuffer {
  std::vector<unsigned char> bytes;
  bool exists = false;
};

struct RenderDevice {
  FrameLimits limits;           // as configured when this device was brought up
  uint32_t bringUpObjects = 0;  // of fake::kRenderBringUpSteps
  FakeBuffer commandBuffer;
  FakeBuffer pixelBuffer;
  FakeBuffer readbackBuffer;
};

// Counted as `kind`; no fault of its own (the callers decide which step fails).
void CreateFakeBuffer(FakeBuffer& buffer, uint64_t bytes, fake::FakeObject kind);
void ReleaseFakeBuffer(FakeBuffer& buffer, fake::FakeObject kind) noexcept;

}  // namespace velmoor
