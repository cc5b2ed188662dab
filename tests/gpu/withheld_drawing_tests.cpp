// Which commands a frame keeps off the GPU for their size or their wrapping
// arithmetic, and their drawing on the CPU: by the CPU renderer's rule where
// the shader's arithmetic would wrap, in windows of rows, and on several
// threads.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "gpu/render/cpu_command_draw.h"
#include "gpu/render/cpu_rule_draw.h"
#include "gpu/render/frame_plan.h"
#include "gpu/render/shader_loop_passes.h"
#include "gpu/render/withheld_commands.h"
#include "tests/gpu/gpu_test_support.h"
#include "tests/gpu/shader_reference.h"

namespace velmoor::test {
namespace {

WithholdRule Rule(uint32_t w, uint32_t h, uint64_t workPerThread = UINT64_MAX) { return {w, h, {}, {h, 1}, workPerThread}; }

TEST(WithheldForWork, ACommandOverTheWorkOfOneThreadIsWithheld) {
  // On 1000 x 1000 (where none of these lines outruns the surface), with a
  // limit of 10,000 pixels visited per thread.
  constexpr uint32_t kSize = 1000;
  constexpr uint64_t kLimit = 10000;
  struct Case {
    const char* what;
    VelmoorDrawCommand command;
    uint64_t visits;
  };
  const Case cases[] = {
      {"a line's steps times its square: 399 steps of 5 x 5", Line(0, 0, 399, 10, 4, 1), 10000},
      {"one step more", Line(0, 0, 400, 10, 4, 1), 10025},
      {"a thin line of the surface's width", Line(0, 0, 99, 99, 0, 1), 100},
      {"a zero-length line of any width is one pixel", Line(5, 5, 5, 5, INT_MAX, 1), 1},
      {"the largest int's steps never end", Line(0, 0, INT_MAX, 0, 1, 1), kUncountablePasses},
      {"the widest stamp over many steps", Line(0, 0, 90, 0, INT_MAX, 1), kUncountablePasses},
      {"a rectangle counts its clipped box", Rect(-50, -50, 150, 150, 1), 10000},
      {"a disc its clipped square", Disc(kSize - 100, kSize - 100, 201, 1), 10000},
      {"other kinds visit nothing", {7, 0, 0, 100, 100, 1, 100}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShaderPixelVisits(c.command, kSize, kSize), c.visits) << c.what;
    const bool endless = c.visits == kUncountablePasses && c.command.width == 1;  // withheld on every device
    EXPECT_EQ(WithheldAlone(c.command, Rule(kSize, kSize, kLimit)), c.visits > kLimit) << c.what;
    EXPECT_EQ(WithheldAlone(c.command, Rule(kSize, kSize)), endless) << c.what;
  }
  // The backends' limit keeps a full 2048 x 2048 rectangle on the GPU.
  EXPECT_FALSE(WithheldAlone(Rect(0, 0, 2048, 2048, 1), Rule(4096, 4096, kHardwareWorkPerThread)));
  EXPECT_TRUE(WithheldAlone(Rect(0, 0, 2048, 2049, 1), Rule(4096, 4096, kHardwareWorkPerThread)));
}

TEST(WithheldForWrapping, ExactlyTheCommandsWhoseArithmeticWrapsAwayFromTheirPixels) {
  constexpr uint32_t kSize = 64;
  struct Case {
    const char* what;
    VelmoorDrawCommand command;
    bool wraps;
  };
  const Case cases[] = {
      {"a rectangle whose right end is the largest int", Rect(10, 0, INT_MAX - 10, 5, 1), false},
      {"one column more wraps to nothing", Rect(10, 0, INT_MAX - 9, 5, 1), true},
      {"the same beyond the surface draws nothing either way", Rect(kSize, 0, INT_MAX, 5, 1), false},
      {"extents whose sum wraps onto the surface", Rect(INT_MIN, INT_MIN, -1, -1, 1), true},
      {"a negative extent ending at the most negative int", Rect(-5, 0, INT_MIN + 5, 5, 1), false},
      {"one less wraps to the largest", Rect(-5, 0, INT_MIN + 4, 5, 1), true},
      {"a disc whose corner sum is 2 x 32767^2", Disc(-65535 + 10, -65535 + 10, 65535, 1), false},
      {"r = 32768 with the corner pixel on the surface (2^31)", Disc(-65536, -65536, 65537, 1), true},
      {"r = 32768 centred near the surface", Disc(-32778, -32778, 65537, 1), false},
      {"an even disc of r = 32768 with its corner on it", Disc(0, 0, 65536, 1), true},
      {"r = 46340 inside the circle", Disc(-46300, -46300, 92681, 1), false},
      {"r = 46341: r^2 wraps", Disc(-40000, -40000, 92683, 1), true},
      {"its square beyond the surface", Disc(kSize, 0, 92683, 1), false},
      {"a right end wrapping past the largest int, the disc on the surface", Disc(1, 32 - (INT_MAX / 2), INT_MAX, 1), true},
      {"the same, its circle missing the surface", Disc(60, 20, INT_MAX, 1), false},
      {"a negative diameter whose ends wrap onto the surface", Disc(INT_MIN, INT_MIN, INT_MIN + 100, 1), true},
      {"a negative diameter whose columns stay off it", Disc(100, INT_MIN + 10, -20, 1), false},
      {"a 45 degree line of 46,340 steps", Line(46350, 46350, 92690, 92690, 1, 1), false},
      {"of 46,341 steps", Line(46350, 46350, 92691, 92691, 1, 1), true},
      {"horizontal, 46,341 steps", Line(92691, 10, 46350, 10, 1, 1), true},
      {"vertical, 46,340 steps", Line(10, -46340, 10, 0, 1, 1), false},
      {"a distance beyond 32 bits, seen as one step", Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 1), true},
      {"a slanted line of any length follows the shader", Line(100, 100, 2000000000, 1000000000, 1, 1), false},
      {"a zero-length line is one pixel everywhere", Line(INT_MAX, INT_MAX, INT_MAX, INT_MAX, 9, 1), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapsAwayFromCpuPixels(c.command, kSize, kSize), c.wraps) << c.what;
    EXPECT_EQ(WithheldAlone(c.command, Rule(kSize, kSize)), c.wraps || LineOutrunsSurface(c.command, kSize, kSize)) << c.what;
    // Where they are not withheld for it, the shader's pixels are the CPU's.
    if (c.wraps || !PromisedAsOnTheCpu(c.command)) continue;
    std::vector<uint32_t> shader(kSize * kSize, 0), cpu(kSize * kSize, 0);
    ForEachShaderPixel(c.command, kSize, kSize, [&](int32_t x, int32_t y) { shader[size_t(y) * kSize + x] = 1; });
    ForEachCpuRulePixel(c.command, kSize, kSize, [&](int32_t x, int32_t y) { cpu[size_t(y) * kSize + x] = 1; });
    EXPECT_TRUE(SameImage(shader, cpu, kSize)) << c.what;
  }
}

// Commands at every scale: on and around the surface, with ends or extents
// that reach past the 32-bit range, and discs far larger than the surface
// around it.
VelmoorDrawCommand AnyPromisedCommand(std::mt19937& random) {
  const auto near = [&] { return static_cast<int32_t>(random() % 120) - 60; };
  const auto huge = [&] { return (random() % 2 == 0 ? INT_MIN : INT_MAX - 60) + static_cast<int32_t>(random() % 60); };
  const auto any = [&] { return random() % 3 == 0 ? huge() : (random() % 2 == 0 ? near() : static_cast<int32_t>(random())); };
  const uint32_t color = 0xABCDEF;
  switch (random() % 4) {
    case 0:
      return Rect(near(), near(), any(), any(), color);
    case 1:
      return Rect(any(), any(), any(), any(), color);
    case 2: {
      const int32_t diameter = random() % 2 == 0 ? static_cast<int32_t>(random() % 250000) : any();
      return Disc(near() - diameter / 2, near() - diameter / 2, diameter, color);
    }
    default: {
      // Horizontal, vertical or at 45 degrees from near the surface, of any
      // length, its distance possibly beyond 32 bits.
      const int64_t length = 1 + (random() % 2 == 0 ? random() % 100 : random());
      const int64_t sx = static_cast<int64_t>(random() % 3) - 1;
      const int64_t sy = sx == 0 ? (random() % 2 == 0 ? 1 : -1) : static_cast<int64_t>(random() % 3) - 1;
      const int32_t x1 = random() % 4 == 0 ? huge() : near(), y1 = random() % 4 == 0 ? huge() : near();
      // Started far out, the line heads back toward the surface.
      const auto toward = [](int32_t from, int64_t step) { return from > 1000 ? -std::abs(step) : from < -1000 ? std::abs(step) : step; };
      const auto end = [&](int32_t from, int64_t step) {
        return static_cast<int32_t>(std::clamp<int64_t>(from + toward(from, step) * length, INT_MIN, INT_MAX));
      };
      return Line(x1, y1, end(x1, sx), end(y1, sy), static_cast<int32_t>(random() % 30) - 3, color);
    }
  }
}

TEST(WithheldForWrapping, TheirDrawingIsTheCpuRuleInAnyWindowOfRows) {
  std::mt19937 random(11);
  int drawn = 0;
  for (int i = 0; i < 20000; ++i) {
    const uint32_t w = 1 + random() % 48, h = 1 + random() % 48;
    const VelmoorDrawCommand c = AnyPromisedCommand(random);
    if (!PromisedAsOnTheCpu(c)) continue;  // a line clamped out of its direction
    const int64_t top = random() % (h + 1);
    const RowWindow rows{top, top + static_cast<int64_t>(random() % (h + 1 - top))};
    std::vector<uint32_t> pixels(size_t{w} * h, kSentinel), expected(size_t{w} * h, kSentinel);
    DrawCommandByCpuRule(c, pixels.data(), w, rows);
    ForEachCpuRulePixel(c, w, h, [&](int32_t x, int32_t y) {
      if (y >= rows.top && y < rows.bottom) expected[size_t(y) * w + x] = c.color;
    });
    drawn += expected != std::vector<uint32_t>(size_t{w} * h, kSentinel);
    ASSERT_TRUE(SameImage(pixels, expected, w))
        << "kind " << c.kind << " (" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ") width " << c.width << " on " << w << "x"
        << h << ", rows " << rows.top << ".." << rows.bottom;
  }
  EXPECT_GT(drawn, 3000);  // many draw something in their window
}

// A large frame's withheld commands are drawn on several threads, each into
// bands of rows of its own: the same pixels as drawing them one after the
// other on one thread, later commands over earlier ones.
TEST(WithheldDrawing, ALargeFrameOnThreadsDrawsWhatOneThreadDraws) {
  constexpr uint32_t kW = 1500, kH = 1300;
  std::mt19937 random(5);
  std::vector<VelmoorDrawCommand> commands;
  for (int i = 0; i < 300; ++i) {
    const auto x = static_cast<int32_t>(random() % 1700) - 100, y = static_cast<int32_t>(random() % 1500) - 100;
    const uint32_t color = 0x010101u * (i + 1);
    switch (i % 4) {
      case 0:
        commands.push_back(Line(x, y, x + static_cast<int32_t>(random() % 3000) - 1500, y + static_cast<int32_t>(random() % 3000) - 1500,
                                static_cast<int32_t>(random() % 80), color));
        break;
      case 1:
        commands.push_back(Rect(x, y, 1 + static_cast<int32_t>(random() % 400), 1 + static_cast<int32_t>(random() % 400), color));
        break;
      case 2:
        commands.push_back(Disc(x, y, 1 + static_cast<int32_t>(random() % 500), color));
        break;
      default:  // wrapping products, and a line drawn by the CPU's rule
        commands.push_back(i % 8 == 3 ? Line(x, y, x + 100000, y + 70001, 9, color) : Line(x, y, x + 70000, y - 70000, 31, color));
    }
  }
  // Every command withheld: a work limit of no pixel at all.
  const WithholdRule rule = Rule(kW, kH, 0);
  std::vector<VelmoorDrawCommand> uploaded = commands;
  std::vector<uint32_t> indices(kListedWithheldCommands);
  const WithheldCommands withheld = WithholdCommands(commands.data(), uploaded.data(), 300, rule, indices);
  ASSERT_GT(withheld.count, 250u);  // all but those off the surface
  std::vector<uint32_t> threaded(size_t{kW} * kH, 0), alone(size_t{kW} * kH, 0);
  DrawWithheldCommands(withheld, commands.data(), 300, rule, threaded.data());
  for (const VelmoorDrawCommand& c : commands) {
    if (WrapsAwayFromCpuPixels(c, kW, kH))
      DrawCommandByCpuRule(c, alone.data(), kW, AllRows(kH));
    else
      DrawCommandOnCpu(c, alone.data(), kW, kH);
  }
  EXPECT_TRUE(SameImage(threaded, alone, kW));
}

}  // namespace
}  // namespace velmoor::test
