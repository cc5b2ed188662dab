// The GPU and the CPU renderer draw the same pixels for what both draw
// alike: rectangles, discs of odd diameter, axis-parallel and 45-degree
// lines, with no two commands on one pixel.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace velmoor::test
