// Pixels rendered by VelmoorGpu_RenderOperations. Every test needs a GPU
// device and skips without one.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "common/cube_projection.h"
#include "tests/support/allocation_counter.h"
#include "velmoor/gpu.h"
#include "velmoor/raster.h"

namespace {

// Compares images rendered from a list of operations and a list of caller draw commands with a
// reference: the CPU scenes, the same lines sent as plain commands, another frame, or fixed pixel
// values. The fixture skips a test when the probe fails; its helper fills an image with a
// sentinel, makes one render call and returns the pixels. The allocation test calls the export
// directly instead, because the helper's own vector would be counted.
constexpr uint32_t kSentinel = 0xDEADBEEFu;
constexpr uint32_t kBackground = 0x203040u;

bool GpuAvailable() {
  uint64_t memory = 0;
  return VelmoorGpu_Probe(&memory, nullptr, 0) == VELMOOR_OK;
}

VelmoorOperation Stars(int32_t count, int32_t frame = 0, int32_t insertAt = 0) { return {1, count, frame, 0xFFFFFF, 0, insertAt}; }
VelmoorOperation Cubes(int32_t count, int32_t frame = 0) { return {4, count, frame, 0xFFFFFF, 0, 0}; }

// The largest value, so that no render here is refused for its budget.
constexpr uint64_t kBudget = std::numeric_limits<uint64_t>::max();

class RenderedOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GpuAvailable()) GTEST_SKIP() << "no GPU adapter could be brought up";
  }
  static std::vector<uint32_t> Gpu(const std::vector<VelmoorOperation>& ops, const std::vector<VelmoorDrawCommand>& commands, int32_t w,
                                   int32_t h) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), kSentinel);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function must return one.
    EXPECT_EQ(VelmoorGpu_RenderOperations(ops.data(), static_cast<uint32_t>(ops.size()), commands.empty() ? nullptr : commands.data(),
                                          static_cast<uint32_t>(commands.size()), static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                                          kBackground | 0xFF000000u, pixels.data(), kBudget),
              VELMOOR_OK);
    return pixels;
  }
};

// With one colour for everything, which of two overlapping items wins makes
// no difference, so the GPU must give exactly the CPU scenes' pixels.
TEST_F(RenderedOperations, SingleColourScenesAndCallerRectanglesMatchTheCpu) {
  constexpr uint32_t kInk = 0x33CC99u;
  for (const auto [w, h] : {std::pair{200, 150}, std::pair{640, 480}, std::pair{13, 7}}) {
    for (const int32_t frame : {0, 77, -1000000}) {
      // The last field places each operation among the three caller rectangles: two share place 1,
      // and 3 equals the number of rectangles.
      const std::vector<VelmoorOperation> ops = {{1, 3000, frame, kInk, kInk, 1},
                                                 {2, 2000, frame, kInk, kInk, 1},
                                                 {3, 1000, frame, kInk, kInk, 2},
                                                 {5, 1500, frame, kInk, kInk, 3}};
      // The second rectangle runs past the bottom right corner: at 13x7 it starts at (9, 3), and
      // only 4x4 of its 20x20 pixels fall inside. The third, at y 60, lies wholly below that
      // image.
      const std::vector<VelmoorDrawCommand> rects = {
          {1, 0, 0, 9, 9, kInk, 0}, {1, w - 4, h - 4, 20, 20, kInk, 0}, {1, 5, 60, 40, 3, kInk, 0}};
      std::vector<uint32_t> cpu(static_cast<size_t>(w) * static_cast<size_t>(h));
      // Three of the CPU scenes take the frame unsigned, so -1000000 reaches them as 4293967296;
      // the particles take it signed.
      const auto f = static_cast<uint32_t>(frame);
      // Only this first call ends in 1, which lays the background; the later ones pass 0 and draw
      // over what is already there.
      ASSERT_EQ(VelmoorRaster_Starfield(cpu.data(), w, h, 3000, f, kInk, kBackground, 1), VELMOOR_OK);
      ASSERT_EQ(VelmoorRaster_Particles(cpu.data(), w, h, 2000, frame, kInk, kInk, kBackground, 0), VELMOOR_OK);
      ASSERT_EQ(VelmoorRaster_Swarm(cpu.data(), w, h, 1000, f, kInk, kBackground, 0), VELMOOR_OK);
      ASSERT_EQ(VelmoorRaster_RectField(cpu.data(), w, h, 1500, f, kInk, kInk, kBackground, 0), VELMOOR_OK);
      ASSERT_EQ(VelmoorRaster_RenderCommands(cpu.data(), w, h, rects.data(), 3, kBackground, 0), VELMOOR_OK);
      EXPECT_EQ(Gpu(ops, rects, w, h), cpu) << w << "x" << h << " frame " << frame;
    }
  }
}

TEST_F(RenderedOperations, CubeFieldDrawsTheEdgeLinesOfEachCube) {
  const velmoor::CubeProjectionEntry e = velmoor::ComputeCubeProjectionEntry(0, 0, 0);
  std::vector<VelmoorDrawCommand> lines;
  for (const velmoor::CubeLine& l : velmoor::CubeEdgeLines(e, velmoor::CubeCenterFor(0, 640, 480))) {
    lines.push_back({3, l.x1, l.y1, l.x2, l.y2, 0xFFFFFF, 1});
  }
  std::vector<uint32_t> expected(640 * 480);
  // The twelve edges of cube 0 go through the plain command export, in the white that Cubes uses,
  // so expansion is the only difference between the two renders.
  ASSERT_EQ(VelmoorGpu_RenderCommands(lines.data(), 12, 640, 480, kBackground, expected.data(), kBudget), VELMOOR_OK);
  EXPECT_EQ(Gpu({Cubes(1)}, {}, 640, 480), expected);
}

TEST_F(RenderedOperations, FramesRepeatEvery360AndATrimChangesNothing) {
  // Only the cubes take the changing frame; the stars stay at frame 3, so any difference between
  // two images comes from the cubes.
  const auto cubes = [this](int32_t frame) { return Gpu({Cubes(256, frame), Stars(500, 3)}, {}, 800, 600); };
  const std::vector<uint32_t> frame0 = cubes(0);
  EXPECT_EQ(cubes(360), frame0);
  // A plain C++ remainder would give -1 % 360 = -1; a negative frame has to wrap to 359 instead.
  EXPECT_EQ(cubes(-1), cubes(359));
  ASSERT_EQ(VelmoorGpu_TrimRenderContext(), VELMOOR_OK);
  EXPECT_EQ(cubes(0), frame0);
}

TEST_F(RenderedOperations, OperationColoursAreMaskedWhileCallerColoursPassUnchanged) {
  const std::vector<uint32_t> pixels = Gpu({{3, 1, 0, 0xFF00FF00u, 0, 1}}, {{1, 10, 10, 2, 2, 0xAB123456u, 0}}, 32, 32);
  EXPECT_EQ(pixels[0], 0x0000FF00u) << "swarm square 0 at (0, 0)";
  EXPECT_EQ(pixels[10 * 32 + 10], 0xAB123456u);
  // The helper passes the background as 0xFF203040, so this also checks that its top byte is
  // cleared.
  EXPECT_EQ(pixels[31 * 32 + 31], kBackground);
}

// Expansion and merging reuse the thread's storage and the render reuses
// the context's buffers: a steady frame allocates nothing.
TEST_F(RenderedOperations, ASteadyFrameAllocatesNothing) {
  std::vector<VelmoorOperation> ops;
  // The kinds 1 to 5 take turns. Kind 4 draws twelve lines per cube, so its 20 cubes make 240
  // lines, close to the 200 items of the others. The insert position rises to 1023 / 11 = 93,
  // within the 100 caller commands.
  for (int32_t i = 0; i < 1024; ++i) ops.push_back({i % 5 + 1, i % 5 == 3 ? 20 : 200, i, 0x123456u, 0x654321u, i / 11});
  const std::vector<VelmoorDrawCommand> caller(100, {2, 30, 30, 9, 0, 0xFF0000u, 0});
  std::vector<uint32_t> pixels(320 * 240);
  const auto render = [&] {
    return VelmoorGpu_RenderOperations(ops.data(), 1024, caller.data(), 100, 320, 240, 0, pixels.data(), kBudget);
  };
  // This first render lets the storage grow to size; it must come before the scope opens, or its
  // allocations would be counted.
  ASSERT_EQ(render(), VELMOOR_OK);
  velmoor::test::AllocationScope scope;
  ASSERT_EQ(render(), VELMOOR_OK);
  EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
