// The GPU and the CPU renderer draw the same pixels for what both draw
// alike: rectangles, discs of odd diameter, axis-parallel and 45-degree
// lines, with no two commands on one pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <utility>
#include <vector>

#include "tests/gpu/gpu_test_support.h"
#include "tests/gpu/random_commands.h"
#include "velmoor/gpu.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

TEST(GpuAgainstCpu, RandomSeparateCommandsRenderIdentically) {
  std::mt19937 rng(2024);
  const std::pair<uint32_t, uint32_t> sizes[] = {{64, 64}, {333, 97}, {1, 200}, {200, 1}, {640, 480}};
  for (int round = 0; round < 3; ++round) {
    for (const auto& [width, height] : sizes) {
      const std::vector<VelmoorDrawCommand> commands = RandomSeparateCommands(rng, width, height, CommandSet::kSameOnCpuAndGpu);
      if (commands.empty()) continue;
      const uint32_t background = static_cast<uint32_t>(rng()) & 0xFFFFFFu;
      std::vector<uint32_t> cpu(static_cast<size_t>(width) * height, kSentinel);
      ASSERT_EQ(VelmoorRaster_RenderCommands(cpu.data(), static_cast<int32_t>(width), static_cast<int32_t>(height), commands.data(),
                                             static_cast<int32_t>(commands.size()), background, 1),
                VELMOOR_OK);
      std::vector<uint32_t> gpu;
      ASSERT_EQ(RenderOnGpu(commands, width, height, background, gpu), VELMOOR_OK);
      EXPECT_TRUE(SameImage(gpu, cpu, width)) << width << "x" << height << ", round " << round << ", " << commands.size() << " commands";
    }
  }
}

std::vector<uint32_t> RenderOnCpu(const std::vector<VelmoorDrawCommand>& commands, uint32_t width, uint32_t height, uint32_t background) {
  std::vector<uint32_t> cpu(static_cast<size_t>(width) * height, kSentinel);
  EXPECT_EQ(VelmoorRaster_RenderCommands(cpu.data(), static_cast<int32_t>(width), static_cast<int32_t>(height), commands.data(),
                                         static_cast<int32_t>(commands.size()), background, 1),
            VELMOOR_OK);
  return cpu;
}

// What both draw alike stays alike where the shader's 32-bit arithmetic
// would wrap: such commands are drawn exactly. Each boundary from both
// sides, on 64 x 64.
TEST(GpuAgainstCpu, CommandsAtTheEdgesOf32BitArithmeticRenderIdentically) {
  constexpr uint32_t kSize = 64;
  struct Case {
    const char* what;
    VelmoorDrawCommand command;
  };
  const Case cases[] = {
      {"a rectangle ending at the largest int", Rect(10, 0, INT_MAX - 10, 5, 0xFF0000)},
      {"one column more: the shader's end wraps negative", Rect(10, 0, INT_MAX - 9, 5, 0xFF0000)},
      {"extents whose sum wraps onto the surface", Rect(INT_MIN, INT_MIN, -1, -1, 0xFF0000)},
      {"a disc with r = 32767, its corner on the surface", Disc(-65535 + 10, -65535 + 10, 65535, 0x00FF00)},
      {"r = 32768, the corner's squares sum to 2^31", Disc(-65536, -65536, 65537, 0x00FF00)},
      {"r = 32768, a wide corner on the surface", Disc(-65536 + 40, -65536 + 40, 65537, 0x00FF00)},
      {"r = 46340, its corner on the surface", Disc(-92680 + 30, -92680 + 30, 92681, 0x00FF00)},
      {"r = 46341: r^2 wraps", Disc(-40000, -40000, 92683, 0x00FF00)},
      {"a right end past the largest int", Disc(1, 32 - INT_MAX / 2, INT_MAX, 0x00FF00)},
      {"a negative diameter whose ends wrap onto the surface", Disc(INT_MIN, INT_MIN, INT_MIN + 100, 0x00FF00)},
      // The one step of 46,341 whose product wraps lands on the surface, the line itself does not.
      {"a 45 degree line of 46,340 steps", Line(46350, 46350, 92690, 92690, 1, 0x0000FF)},
      {"of 46,341 steps", Line(46350, 46350, 92691, 92691, 1, 0x0000FF)},
      {"of 46,341 steps, 5 wide", Line(46350, 46350, 92691, 92691, 5, 0x0000FF)},
      {"down and to the left", Line(-46340 + 20, 46340 + 20, -92681 + 20, 92681 + 20, 3, 0x0000FF)},
      {"horizontal, 46,341 steps", Line(46350, 10, 92691, 10, 3, 0x0000FF)},
      {"vertical, 46,341 steps", Line(10, 46350, 10, 92691, 1, 0x0000FF)},
      {"from 2e9 steps out onto the surface", Line(2000000000, 2000000000, 30, 30, 1, 0x0000FF)},
      {"a distance beyond 32 bits", Line(INT_MIN, INT_MAX, INT_MAX, INT_MIN, 3, 0x0000FF)},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> gpu;
    ASSERT_EQ(RenderOnGpu({c.command}, kSize, kSize, 0x101010, gpu), VELMOOR_OK) << c.what;
    EXPECT_TRUE(SameImage(gpu, RenderOnCpu({c.command}, kSize, kSize, 0x101010), kSize)) << c.what;
  }
}

// Where the pixels vanished on 4096 x 4096: the disc filled the surface on
// the CPU and drew nothing on the GPU; the lines drew 3,996 and 4,096 pixels
// on the CPU, 3 and 0 on the GPU.
TEST(GpuAgainstCpu, HugeDiscsAndDiagonalsFillWhatTheCpuFills) {
  constexpr uint32_t kSize = 4096, kBackground = 0;
  struct Case {
    VelmoorDrawCommand command;
    size_t pixels;
  };
  const Case cases[] = {
      {Disc(-40000, -40000, 92683, 0xFFFFFF), size_t{kSize} * kSize},
      {Line(100, 100, 2000000000, 2000000000, 1, 0xFFFFFF), 3996},
      {Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 0xFFFFFF), 4096},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> gpu;
    ASSERT_EQ(RenderOnGpu({c.command}, kSize, kSize, kBackground, gpu), VELMOOR_OK);
    EXPECT_EQ(static_cast<size_t>(std::count(gpu.begin(), gpu.end(), 0xFFFFFFu)), c.pixels) << c.command.x1;
    EXPECT_TRUE(SameImage(gpu, RenderOnCpu({c.command}, kSize, kSize, kBackground), kSize)) << c.command.x1;
  }
}

}  // namespace
}  // namespace velmoor::test
