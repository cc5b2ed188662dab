// VelmoorGpu_RenderCommands through the export, as a host calls it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "gpu/render/shader_loop_passes.h"
#include "tests/gpu/gpu_test_support.h"
#include "tests/gpu/random_commands.h"
#include "tests/gpu/shader_reference.h"
#include "velmoor/gpu.h"

namespace velmoor::test {
namespace {

constexpr uint32_t kBlue = 0x0000FFu;

TEST(GpuRender, RefusedArgumentsWriteNothing) {
  struct Case {
    const char* what;
    bool nullCommands;
    uint32_t commandCount;
    uint32_t width, height;
    bool nullPixels;
  };
  const Case cases[] = {
      {"null commands", true, 1, 4, 4, false},     {"no commands", false, 0, 4, 4, false},
      {"null pixels", false, 1, 4, 4, true},       {"width 0", false, 1, 0, 4, false},
      {"height 0", false, 1, 4, 0, false},         {"width 16385", false, 1, 16385, 1, false},
      {"height 16385", false, 1, 1, 16385, false}, {"1,000,001 commands", false, 1'000'001, 4, 4, false},
  };
  const std::vector<VelmoorDrawCommand> commands(1, Rect(0, 0, 2, 2, kBlue));
  for (const Case& c : cases) {
    std::vector<uint32_t> pixels(16, kSentinel);
    // A budget of 0 as well: the argument checks come before the budget's.
    EXPECT_EQ(VelmoorGpu_RenderCommands(c.nullCommands ? nullptr : commands.data(), c.commandCount, c.width, c.height, 0,
                                        c.nullPixels ? nullptr : pixels.data(), 0),
              VELMOOR_INVALID_ARGUMENT)
        << c.what;
    EXPECT_EQ(pixels, std::vector<uint32_t>(16, kSentinel)) << c.what;
  }
}

// The shader's walk of a line costs its full length, on the surface or not,
// and a line of the largest int's steps would never end: such lines are
// drawn on the CPU, on every device, walking only what can reach the surface.
// The pixels of the lines of billions of steps are those the plain walk
// found (shader_line_draw_tests.cpp).
TEST(GpuRender, LinesOfBillionsOfStepsRenderLikeAnyOther) {
  constexpr uint32_t kSize = 64, kBackground = 0x202020;
  const std::vector<VelmoorDrawCommand> commands{
      Line(-1000000000, 0, 1000000000, 7, 1, 0xFF0000),  // its points stay at x = -1e9
      Line(10, 10, 2000000010, 20, 1, 0x00FF00),         // its points stay within a pixel of (10, 10)
      Line(0, 50, INT_MAX, 54, 1, 0x0000FF),             // the largest int's steps
      Line(-1, INT_MIN, 3, -1, 3, 0xFFFF00),             // the same, drawing nothing
      Line(5, 40, 200005, 45, 1, 0x00FFFF),              // products wrapping from step 10,738 on
      Rect(40, 0, 10, 8, 0xFF00FF),
  };
  std::vector<uint32_t> expected(kSize * kSize, kBackground);
  for (int32_t y = 9; y <= 11; ++y)
    for (int32_t x = 9; x <= 11; ++x) expected[y * kSize + x] = 0x00FF00;
  for (const auto& [x, y] : {std::pair{0, 49}, {0, 50}, {1, 50}}) expected[y * kSize + x] = 0x0000FF;
  for (const VelmoorDrawCommand& c : {commands[4], commands[5]})
    ForEachShaderPixel(c, kSize, kSize, [&](int32_t x, int32_t y) { expected[size_t(y) * kSize + x] = c.color; });
  std::vector<uint32_t> pixels;
  ASSERT_EQ(RenderOnGpu(commands, kSize, kSize, kBackground, pixels), VELMOOR_OK);
  EXPECT_TRUE(SameImage(pixels, expected, kSize));

  // The most negative distance gives negative steps: the loop ends at once and nothing is drawn.
  ASSERT_EQ(RenderOnGpu({Line(INT_MIN, 0, 0, INT_MIN, 1, kBlue)}, 4, 4, 0, pixels), VELMOOR_OK);
  EXPECT_EQ(pixels, std::vector<uint32_t>(16, 0));
}

TEST(GpuRender, LargestDimensionsPassTheChecks) {
  for (const auto& [width, height] : {std::pair<uint32_t, uint32_t>{16384, 1}, {1, 16384}}) {
    const std::vector<VelmoorDrawCommand> commands{Rect(1, 1, 16381, 16381, kBlue), Rect(0, 0, 1, 1, 0x00FF00)};
    std::vector<uint32_t> pixels;
    ASSERT_EQ(RenderOnGpu(commands, width, height, 0x111111, pixels), VELMOOR_OK) << width << "x" << height;
    EXPECT_TRUE(SameImage(pixels, ShaderReferenceImage(commands, width, height, 0x111111), width)) << width << "x" << height;
  }
}

TEST(GpuRender, BudgetCoversTheCommandsAndTwoSurfaces) {
  const std::vector<VelmoorDrawCommand> commands(3, Rect(0, 0, 1, 1, kBlue));
  const uint32_t width = 20, height = 10;
  const uint64_t need = 3 * 28 + 8 * width * height;
  for (const uint64_t budget : {uint64_t{0}, need - 1}) {
    std::vector<uint32_t> pixels(width * height, kSentinel);
    EXPECT_EQ(VelmoorGpu_RenderCommands(commands.data(), 3, width, height, 0, pixels.data(), budget), VELMOOR_OVER_BUDGET) << budget;
    EXPECT_EQ(pixels, std::vector<uint32_t>(width * height, kSentinel)) << budget;
  }
  std::vector<uint32_t> pixels(width * height, kSentinel);
  EXPECT_EQ(VelmoorGpu_RenderCommands(commands.data(), 3, width, height, 0, pixels.data(), need), VELMOOR_OK);
}

TEST(GpuRender, CommandColourKeepsItsTopByteWhileTheBackgroundLosesIt) {
  std::vector<uint32_t> pixels;
  ASSERT_EQ(RenderOnGpu({Rect(1, 0, 1, 1, 0xFF00FF00u)}, 3, 1, 0xAB123456u, pixels), VELMOOR_OK);
  EXPECT_EQ(pixels, (std::vector<uint32_t>{0x123456u, 0xFF00FF00u, 0x123456u}));
}

TEST(GpuRender, UnknownKindsDrawNothingAndTheListGoesOn) {
  const std::vector<VelmoorDrawCommand> commands{
      {0, 0, 0, 8, 8, kBlue, 3}, {9, 0, 0, 8, 8, kBlue, 3}, {-1, 0, 0, 8, 8, kBlue, 3}, Rect(2, 2, 1, 1, 0x00FF00)};
  std::vector<uint32_t> pixels;
  ASSERT_EQ(RenderOnGpu(commands, 8, 8, 0x101010, pixels), VELMOOR_OK);
  std::vector<uint32_t> expected(64, 0x101010);
  expected[2 * 8 + 2] = 0x00FF00;
  EXPECT_EQ(pixels, expected);
}

TEST(GpuRender, DegenerateLinesAndDiscsWriteAtMostOnePixel) {
  struct Case {
    const char* what;
    VelmoorDrawCommand command;
    bool drawsThePixel;  // the one at (5, 6)
  };
  const Case cases[] = {
      {"line with equal endpoints, width 9", Line(5, 6, 5, 6, 9, kBlue), true},
      {"line with equal endpoints, width -3", Line(5, 6, 5, 6, -3, kBlue), true},
      {"disc of diameter 1", Disc(5, 6, 1, kBlue), true},
      {"disc of diameter 0", Disc(5, 6, 0, kBlue), false},
      {"disc of negative diameter", Disc(5, 6, -4, kBlue), false},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> pixels;
    ASSERT_EQ(RenderOnGpu({c.command}, 12, 12, 0, pixels), VELMOOR_OK) << c.what;
    std::vector<uint32_t> expected(144, 0);
    if (c.drawsThePixel) expected[6 * 12 + 5] = kBlue;
    EXPECT_EQ(pixels, expected) << c.what;
  }
}

TEST(GpuRender, SurfacesOfChangingSizeHoldOnlyTheirOwnRender) {
  // Smaller after larger reuses the larger buffers; larger after smaller
  // makes new ones. Each result is exactly its own surface.
  struct Step {
    uint32_t size;
    uint32_t background;
    std::vector<VelmoorDrawCommand> commands;
  };
  const Step steps[] = {
      {128, 0x0000AA, {Rect(0, 0, 128, 128, 0xFFFFFF)}},     {64, 0x00BB00, {Rect(60, 60, 10, 10, 0x123456), Disc(3, 3, 7, 0x654321)}},
      {128, 0xCC0000, {Line(0, 127, 127, 0, 1, 0x00FFFF)}},  {64, 0x0000DD, {Rect(-5, -5, 8, 8, 0x777777)}},
      {129, 0x00EE00, {Rect(120, 120, 100, 100, 0x888888)}},
  };
  for (const Step& step : steps) {
    std::vector<uint32_t> pixels;
    ASSERT_EQ(RenderOnGpu(step.commands, step.size, step.size, step.background, pixels), VELMOOR_OK) << step.size;
    EXPECT_TRUE(SameImage(pixels, ShaderReferenceImage(step.commands, step.size, step.size, step.background), step.size)) << step.size;
  }
}

TEST(GpuRender, RandomSeparateCommandsFollowTheShaderRules) {
  std::mt19937 rng(1234);
  for (const auto& [width, height] : {std::pair<uint32_t, uint32_t>{97, 61}, {256, 256}, {1, 300}, {640, 17}}) {
    const std::vector<VelmoorDrawCommand> commands = RandomSeparateCommands(rng, width, height, CommandSet::kAnyShape);
    ASSERT_FALSE(commands.empty());
    std::vector<uint32_t> pixels;
    ASSERT_EQ(RenderOnGpu(commands, width, height, 0x3C3C3C, pixels), VELMOOR_OK) << width << "x" << height;
    EXPECT_TRUE(SameImage(pixels, ShaderReferenceImage(commands, width, height, 0x3C3C3C), width)) << width << "x" << height;
  }
}

TEST(GpuRender, ConcurrentRendersEachGetTheirWholeSurface) {
  constexpr int kThreads = 4;
  constexpr int kRenders = 6;
  std::vector<std::vector<VelmoorDrawCommand>> lists(kThreads);
  std::vector<std::vector<uint32_t>> expected(kThreads);
  std::mt19937 rng(99);
  for (int t = 0; t < kThreads; ++t) {
    const uint32_t size = 40 + 30 * t;
    lists[t] = RandomSeparateCommands(rng, size, size, CommandSet::kAnyShape);
    expected[t] = ShaderReferenceImage(lists[t], size, size, 0x010101u * t);
  }
  std::vector<int> good(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const uint32_t size = 40 + 30 * t;
      for (int i = 0; i < kRenders; ++i) {
        std::vector<uint32_t> pixels;
        if (RenderOnGpu(lists[t], size, size, 0x010101u * t, pixels) == VELMOOR_OK && pixels == expected[t]) ++good[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(good[t], kRenders) << "thread " << t;
}

// Eight large commands in one lane group, their loops running one after
// another (rectangles, discs, lines) and their shapes staggered so the
// group's passes add up, yet within 65,535 together: drawn completely on
// every device, on the GPU even where loops are limited.
TEST(GpuRender, AFullLaneGroupOfLargeCommandsDrawsCompletely) {
  const std::vector<VelmoorDrawCommand> commands{
      Rect(0, 200, 1019, 8, 0x010101),     Rect(0, 210, 508, 16, 0x020202),        Rect(510, 210, 253, 32, 0x030303),
      Disc(770, 210, 88, 0x040404),        Disc(870, 210, 80, 0x050505),           Line(0, 300, 1000, 300, 0, 0x060606),
      Line(10, 310, 89, 310, 9, 0x070707), Line(200, 330, 215, 330, 20, 0x080808),
  };
  uint64_t passes = 0;
  for (const VelmoorDrawCommand& c : commands) passes += ShaderLoopPasses(c, 1024, 1024);
  ASSERT_LE(passes, 65535u);
  ASSERT_GT(passes, 60000u);
  std::vector<uint32_t> pixels;
  ASSERT_EQ(RenderOnGpu(commands, 1024, 1024, 0x0A0A0A, pixels), VELMOOR_OK);
  EXPECT_TRUE(SameImage(pixels, ShaderReferenceImage(commands, 1024, 1024, 0x0A0A0A), 1024));
}

// The software Vulkan device ends each lane group's shader invocation after
// 65,535 loop passes; commands that could reach that are drawn on the CPU.
// Commands of exactly 65,535 passes stay on the GPU there, one more goes to
// the CPU, and so does one that would bring its workgroup's largest eight
// over the limit: each is drawn completely.
TEST(GpuRender, CommandsAtTheSoftwareDeviceLoopLimit) {
  if (OnTheSoftwareDeviceUnderWine()) GTEST_SKIP() << kWineLoopLimitSkipReason;
  struct Case {
    const char* what;
    uint32_t width, height;
    std::vector<VelmoorDrawCommand> commands;
    uint64_t passesOfFirst;  // on its own
  };
  std::vector<VelmoorDrawCommand> withSmall{Rect(0, 0, 8189, 8, 0x100000)};
  for (int32_t i = 0; i < 7; ++i) withSmall.push_back(Rect(8 * i, 10, 5, 5, 0x200000));
  std::vector<VelmoorDrawCommand> apart(65, VelmoorDrawCommand{});
  apart[0] = Rect(0, 0, 9998, 4, 0x300000);
  apart[64] = Rect(0, 5, 9998, 4, 0x400000);
  const Case cases[] = {
      {"rectangle of 8 x 8,189", 8192, 16, {Rect(0, 0, 8189, 8, 0x110000)}, 65535},
      {"rectangle of 9 x 7,279", 8192, 16, {Rect(0, 0, 7279, 9, 0x120000)}, 65536},
      {"disc clipped to 8 rows of 8,189", 8192, 8, {Disc(0, -4090, 8189, 0x130000)}, 65535},
      {"disc clipped to 8 rows of 8,190", 8192, 8, {Disc(0, -4090, 8190, 0x140000)}, 65543},
      {"line of 10,921 points", 16384, 4, {Line(0, 1, 10920, 1, 0, 0x150000)}, 65533},
      {"line of 10,922 points", 16384, 4, {Line(0, 1, 10921, 1, 0, 0x160000)}, 65539},
      {"thick line of 3,640 points", 4096, 8, {Line(1, 2, 3640, 2, 3, 0x170000)}, 65527},
      {"thick line of 3,641 points", 4096, 8, {Line(1, 2, 3641, 2, 3, 0x180000)}, 65545},
      {"at the limit among small commands", 8192, 16, withSmall, 65535},
      {"two of 40,007 in one workgroup", 10000, 10, {Rect(0, 0, 9998, 4, 0x190000), Rect(0, 5, 9998, 4, 0x1A0000)}, 40007},
      {"two of 40,007 in two workgroups", 10000, 10, apart, 40007},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ShaderLoopPasses(c.commands[0], c.width, c.height), c.passesOfFirst) << c.what;
    std::vector<uint32_t> pixels;
    ASSERT_EQ(RenderOnGpu(c.commands, c.width, c.height, 0x0C0C0C, pixels), VELMOOR_OK) << c.what;
    EXPECT_TRUE(SameImage(pixels, ShaderReferenceImage(c.commands, c.width, c.height, 0x0C0C0C), c.width)) << c.what;
  }
}

TEST(GpuRender, LargeCommandsDrawEveryPixel) {
  if (OnTheSoftwareDeviceUnderWine()) GTEST_SKIP() << kWineLoopLimitSkipReason;
  struct Case {
    const char* what;
    uint32_t width, height;
    std::vector<VelmoorDrawCommand> commands;
  };
  const Case cases[] = {
      {"a rectangle, a disc and a thick line",
       600,
       600,
       {Rect(0, 0, 600, 300, 0xFF0000), Disc(10, 310, 280, 0x00FF00), Line(300, 320, 599, 599, 9, 0x0000FF)}},
      {"one large command among small ones in its group",
       600,
       600,
       {Rect(0, 0, 5, 5, 1), Rect(10, 0, 5, 5, 2), Rect(0, 20, 600, 580, 3), Rect(20, 0, 5, 5, 4), Disc(30, 0, 9, 5),
        Line(50, 5, 590, 5, 1, 6)}},
      {"two commands within the limit alone, over it together in one lane group",
       1024,
       400,
       {Rect(0, 0, 1000, 58, 0x0F0F0F), Disc(0, 100, 240, 0xF0F0F0)}},
      {"ends that wrap around onto the surface, drawing nothing as on the CPU", 300, 200, {Rect(INT_MIN, INT_MIN, -1, -1, 0x123456)}},
      {"clipped from far outside", 300, 200, {Rect(-100000, -100000, 200000, 200000, 0x654321)}},
      {"line of 200,000 steps whose products wrap", 640, 40, {Line(-100000, 5, 100000, 20, 3, 0x00FFFF)}},
      {"disc whose squares would wrap on every row", 200, 100, {Disc(-70000, 0, 140010, 0xFF00FF)}},
      {"disc whose sums of squares would wrap", 200, 100, {Disc(-90000, -90000, 100000, 0xFFFF00)}},
      // Two clear dispatches: the rectangle holds the pixel where the second starts.
      {"surface cleared in slices",
       4096,
       4096,
       {Rect(0, 4090, 4096, 6, 0x111111), Disc(100, 100, 3000, 0x222222), Line(3200, 100, 3900, 3900, 15, 0x333333)}},
      // Two draw bands of 2,048 rows on a device with a 128 MiB storage view.
      {"surface drawn in bands",
       16384,
       2049,
       {Rect(100, 2000, 300, 49, 0x444444), Disc(1000, 1800, 400, 0x555555), Line(2000, 1990, 2600, 2048, 9, 0x666666),
        Rect(3000, 2040, 10, 9, 0x777777), Rect(5000, 0, 11384, 2049, 0x888888)}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> pixels;
    ASSERT_EQ(RenderOnGpu(c.commands, c.width, c.height, 0x0B0B0B, pixels), VELMOOR_OK) << c.what;
    EXPECT_TRUE(SameImage(pixels, ShaderReferenceImage(c.commands, c.width, c.height, 0x0B0B0B), c.width)) << c.what;
  }
}

// Commands along the places where a large surface is split: the clear
// slices of 16,776,960 pixels and the draw bands of whole rows.
std::vector<VelmoorDrawCommand> CommandsAcrossSplits(uint32_t width, uint32_t height) {
  std::vector<VelmoorDrawCommand> commands;
  const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  std::vector<int32_t> rows{64};
  for (int32_t row = 1024; row < h; row += 1024) rows.push_back(row);
  for (const int32_t row : rows) {
    const int32_t x = (row / 64 * 97) % std::max(1, w - 40);
    commands.push_back(Rect(x, row - 3, 9, 6, 0x110000u + static_cast<uint32_t>(row)));
    commands.push_back(Disc(x + 12, row - 5, 9, 0x220000u + static_cast<uint32_t>(row)));
    commands.push_back(Line(x + 24, row - 6, x + 36, row + 6, 3, 0x330000u + static_cast<uint32_t>(row)));
  }
  const uint64_t sliceEnd = uint64_t{65535} * 256;
  if (uint64_t{width} * height > sliceEnd) {
    const int32_t y = static_cast<int32_t>(sliceEnd / width), x = static_cast<int32_t>(sliceEnd % width);
    commands.push_back(Rect(x - 2, y, 4, 1, 0x440000));
  }
  commands.push_back(Rect(w - 5, h - 5, 10, 10, 0x550000));  // the last pixels, clipped
  return commands;
}

TEST(GpuRender, LargeSurfacesAreClearedAndDrawnCompletely) {
  // 4096 x 4096 needs two clear dispatches; 16384 x 2048 is 128 MiB, the
  // storage view of the smallest devices, and 16384 x 2049 one row more.
  for (const auto& [width, height] : {std::pair<uint32_t, uint32_t>{4096, 4096}, {16384, 2048}, {16384, 2049}}) {
    const std::vector<VelmoorDrawCommand> commands = CommandsAcrossSplits(width, height);
    for (const uint32_t background : {0x0A0B0Cu, 0x0D0E0Fu}) {  // twice, so nothing of the first render may remain
      std::vector<uint32_t> pixels;
      ASSERT_EQ(RenderOnGpu(commands, width, height, background, pixels), VELMOOR_OK) << width << "x" << height;
      EXPECT_TRUE(SameImage(pixels, ShaderReferenceImage(commands, width, height, background), width)) << width << "x" << height;
    }
  }
}

// The largest surface: 1 GiB of pixels, checked against the pixels the
// commands cover without building a second image.
testing::AssertionResult RenderedLargest(const std::vector<VelmoorDrawCommand>& commands, const std::vector<uint32_t>& pixels,
                                         uint32_t background) {
  constexpr uint32_t kSize = 16384;
  std::vector<std::pair<size_t, uint32_t>> covered;
  for (const VelmoorDrawCommand& c : commands)
    ForEachShaderPixel(c, kSize, kSize, [&](int32_t x, int32_t y) { covered.emplace_back(size_t{kSize} * y + x, c.color); });
  std::sort(covered.begin(), covered.end());
  size_t next = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    uint32_t expected = background;
    while (next < covered.size() && covered[next].first == i) expected = covered[next++].second;
    if (pixels[i] != expected)
      return testing::AssertionFailure() << "pixel (" << i % kSize << ", " << i / kSize << ") is 0x" << std::hex << pixels[i] << ", not 0x"
                                         << expected;
  }
  return testing::AssertionSuccess();
}

// On 8192 x 4100, more than the 128 MiB a view of the software device
// covers, the surface is drawn in two bands. A disc of negative diameter
// whose rows, through wrap-around, span the surface draws nothing, as it
// does on a small surface; no band after the first can restate it, so it is
// withheld, and the rest of the frame renders.
TEST(GpuRender, ACommandNoBandCanRestateLeavesTheRestOfTheFrameAsOnASmallSurface) {
  constexpr uint32_t kWidth = 8192, kHeight = 4100;
  const std::vector<VelmoorDrawCommand> commands{{VELMOOR_DRAW_DISC, 100, INT_MIN + 10, -20, 0, 0x00FF00, 0},
                                                 Rect(0, 4090, 100, 10, kBlue),
                                                 Disc(200, 4080, 31, 0xFF0000),
                                                 Line(300, 4000, 340, 4099, 3, 0xFFFF00)};
  for (const uint32_t height : {kHeight, 64u}) {
    std::vector<uint32_t> pixels;
    ASSERT_EQ(RenderOnGpu(commands, kWidth, height, 0x0A0A0A, pixels), VELMOOR_OK) << height;
    EXPECT_TRUE(SameImage(pixels, ShaderReferenceImage(commands, kWidth, height, 0x0A0A0A), kWidth)) << height;
  }
}

TEST(GpuRender, LargestSurfaceRendersCompletely) {
  constexpr uint32_t kSize = 16384;
  const std::vector<VelmoorDrawCommand> commands = CommandsAcrossSplits(kSize, kSize);
  std::vector<uint32_t> pixels(size_t{kSize} * kSize, kSentinel);
  ASSERT_EQ(VelmoorGpu_RenderCommands(commands.data(), static_cast<uint32_t>(commands.size()), kSize, kSize, 0x123456, pixels.data(),
                                      RenderNeed(commands.size(), kSize, kSize)),
            VELMOOR_OK);
  EXPECT_TRUE(RenderedLargest(commands, pixels, 0x123456));

  // A disc of negative diameter placed so far out that the shader's 32-bit
  // sums would wrap its square onto the first 3,000 rows and columns. It
  // draws nothing, as on the CPU: the arithmetic that wraps is not the
  // command's, so it is drawn by the CPU renderer's rule, on the CPU.
  const VelmoorDrawCommand wrapped{VELMOOR_DRAW_DISC, INT_MIN, INT_MIN, INT_MIN + 3000, 0, 0x00FF00, 0};
  std::fill(pixels.begin(), pixels.end(), kSentinel);
  ASSERT_EQ(VelmoorGpu_RenderCommands(&wrapped, 1, kSize, kSize, 0x123456, pixels.data(), RenderNeed(1, kSize, kSize)), VELMOOR_OK);
  EXPECT_EQ(static_cast<size_t>(std::count(pixels.begin(), pixels.end(), 0x123456u)), pixels.size());
  pixels = {};

  // Whatever happened, the next render works.
  std::vector<uint32_t> small;
  ASSERT_EQ(RenderOnGpu({Rect(1, 1, 2, 2, kBlue)}, 4, 4, 0, small), VELMOOR_OK);
  EXPECT_TRUE(SameImage(small, ShaderReferenceImage({Rect(1, 1, 2, 2, kBlue)}, 4, 4, 0), 4));
}

}  // namespace
}  // namespace velmoor::test
