// Bring-up and release of the fault-injecting render device: the adapter
// rule, then one counted object per bring-up step, any of which can fail.
#include "gpu/context/render_device_fake.h"

#include <memory>

#include "common/result.h"

namespace velmoor {

using fake::CountCreated;
using fake::CountReleased;
using fake::FakeObject;
using fake::FakeStep;
using fake::StepFails;

void CreateFakeBuffer(FakeBuffer& buffer, uint64_t bytes, FakeObject kind) {
  if (buffer.exists) fake::CountBreach();  // the caller releases before it grows
  // Filled before the flag and the tally change, so an allocation that throws is not counted as a
  // buffer.
  buffer.bytes.assign(static_cast<size_t>(bytes), 0);
  buffer.exists = true;
  CountCreated(kind);
}

void ReleaseFakeBuffer(FakeBuffer& buffer, FakeObject kind) noexcept {
  // Lets DestroyRenderDevice pass all three buffers without knowing which were created.
  if (!buffer.exists) return;
  buffer.bytes = {};
  buffer.exists = false;
  CountReleased(kind);
}

uint32_t DescribeSelectedAdapter(AdapterDescription& out) {
  if (StepFails(FakeStep::kAdapter)) return kNoAdapter;
  out.dedicatedVideoMemory = uint64_t{1} << 30;
  const char16_t name[] = u"Fault-injecting test device";
  // Both lengths include the terminator, so the loop below copies it too.
  static_assert(sizeof name / sizeof name[0] <= kAdapterDescriptionLength);
  for (size_t i = 0; i < sizeof name / sizeof name[0]; ++i) out.description[i] = name[i];
  return kOk;
}

RenderDevice* CreateRenderDevice() {
  // Shares its count with DescribeSelectedAdapter, so a probe made first uses up one occurrence.
  // Nothing exists yet to give back.
  if (StepFails(FakeStep::kAdapter)) return nullptr;
  auto device = std::make_unique<RenderDevice>();
  CountCreated(FakeObject::kRenderDevice);
  device->limits = fake::ConfiguredFrameLimits();
  for (uint32_t step = 0; step < fake::kRenderBringUpSteps; ++step) {
    // Asked before the object is counted: if the fourth step fails, bringUpObjects is 3 and
    // exactly three releases follow.
    if (StepFails(FakeStep::kBringUp)) {
      // Ownership is given up here because DestroyRenderDevice deletes the device itself.
      DestroyRenderDevice(device.release());
      return nullptr;
    }
    ++device->bringUpObjects;
    CountCreated(FakeObject::kBringUpObject);
  }
  return device.release();
}

void DestroyRenderDevice(RenderDevice* device) noexcept {
  if (device == nullptr) return;
  ReleaseFakeBuffer(device->readbackBuffer, FakeObject::kReadbackBuffer);
  ReleaseFakeBuffer(device->pixelBuffer, FakeObject::kPixelBuffer);
  ReleaseFakeBuffer(device->commandBuffer, FakeObject::kCommandBuffer);
  // Counts down from what was reached, not from kRenderBringUpSteps, so a partial bring-up
  // balances too.
  for (; device->bringUpObjects > 0; --device->bringUpObjects) CountReleased(FakeObject::kBringUpObject);
  delete device;
  CountReleased(FakeObject::kRenderDevice);
}

}  // namespace velmoor
