// A steady frame, one whose sizes fit the buffers already made, allocates
// nothing on the CPU side and makes no new GPU object: the context keeps its
// device, mappings and capacities. Links the library's objects so that the
// counted operator new is the one the library calls.
#include <gtest/gtest.h>

#include <vector>

#include "gpu/context/render_context.h"
#include "tests/gpu/gpu_test_support.h"
#include "tests/support/allocation_counter.h"
#include "velmoor/gpu.h"

namespace velmoor::test {
namespace {

struct ContextShape {
  const RenderDevice* device;
  const void* commandMapping;
  const void* readbackMapping;
  uint64_t commandCapacity;
  uint64_t pixelCapacity;
  bool operator==(const ContextShape&) const = default;
};

ContextShape ShapeOf(RenderContext& context) {
  std::lock_guard lock(context.contextLock);
  return {context.device, context.commandMapping, context.readbackMapping, context.commandCapacity, context.pixelCapacity};
}

TEST(GpuSteadyFrame, AllocatesNothingAndKeepsItsObjects) {
  std::vector<VelmoorDrawCommand> commands;
  for (int i = 0; i < 2000; ++i) commands.push_back(Rect(i % 300, i / 10, 4, 3, 0x10101u * (i % 200)));
  // Too many loop passes for the software device: drawn on the CPU there, which allocates nothing either.
  commands[1499] = Rect(0, 0, 300, 240, 0x808080);
  std::vector<uint32_t> pixels(320 * 240);
  const uint64_t budget = RenderNeed(commands.size(), 320, 240);
  ASSERT_EQ(VelmoorGpu_RenderCommands(commands.data(), 2000, 320, 240, 0, pixels.data(), budget), VELMOOR_OK);
  const ContextShape first = ShapeOf(GetRenderContext());
  ASSERT_NE(first.device, nullptr);

  // Same sizes, then smaller ones: all fit the buffers of the first frame.
  struct Frame {
    uint32_t commandCount, width, height;
  };
  for (const Frame& f : {Frame{2000, 320, 240}, Frame{1500, 320, 240}, Frame{2000, 100, 50}, Frame{1, 1, 1}}) {
    const AllocationScope allocations;
    const uint32_t result = VelmoorGpu_RenderCommands(commands.data(), f.commandCount, f.width, f.height, 7, pixels.data(), budget);
    const size_t allocated = allocations.Count();
    ASSERT_EQ(result, VELMOOR_OK);
    EXPECT_EQ(allocated, 0u) << f.commandCount << " commands on " << f.width << "x" << f.height;
    EXPECT_TRUE(ShapeOf(GetRenderContext()) == first) << f.commandCount << " commands on " << f.width << "x" << f.height;
  }
}

}  // namespace
}  // namespace velmoor::test
