// The CPU side of drawing on a device with a loop limit: the loop passes a
// command counts, the fast CPU drawing held to the shader's rules, and which
// commands are withheld from the GPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "gpu/render/cpu_command_draw.h"
#include "gpu/render/shader_loop_passes.h"
#include "gpu/render/shader_rules.h"
#include "gpu/render/withheld_commands.h"
#include "tests/gpu/gpu_test_support.h"

namespace velmoor::test {
namespace {

// draw_main's loops walked one pass at a time, as a lock-step device runs
// them: a loop makes a pass per iteration and one more that leaves it, and
// every pass, the leaving one included, reaches the loops in its body. The
// three kind sections are all reached; only the command's own has a lane in it.
uint64_t WalkedPasses(const VelmoorDrawCommand& c, uint32_t w, uint32_t h) {
  const int32_t iw = static_cast<int32_t>(w), ih = static_cast<int32_t>(h);
  uint64_t passes = 0;
  auto rowsOfColumns = [&](bool taken, int32_t y0, int32_t y1, int32_t x0, int32_t x1) {
    for (int32_t y = y0;; ++y) {
      const bool row = taken && y < y1;
      for (int32_t x = x0;; ++x) {
        ++passes;
        if (!row || x >= x1) break;
      }
      ++passes;
      if (!row) break;
    }
  };
  rowsOfColumns(c.kind == VELMOOR_DRAW_RECT, std::max(0, c.y1), std::min(ih, WrapAdd(c.y1, c.y2)), std::max(0, c.x1),
                std::min(iw, WrapAdd(c.x1, c.x2)));
  rowsOfColumns(c.kind == VELMOOR_DRAW_DISC, std::max(0, c.y1), std::min(ih, WrapAdd(c.y1, c.x2)), std::max(0, c.x1),
                std::min(iw, WrapAdd(c.x1, c.x2)));
  const int32_t steps = std::max(WrapAbs(WrapSub(c.x2, c.x1)), WrapAbs(WrapSub(c.y2, c.y1)));
  const int32_t radius = std::max(0, c.width / 2);
  const bool line = c.kind == VELMOOR_DRAW_LINE && steps != 0;
  for (int64_t at = 0;; ++at) {
    const bool point = line && at <= steps;
    for (int32_t oy = -radius;; ++oy) {
      const bool row = point && oy <= radius;
      for (int32_t ox = -radius;; ++ox) {
        ++passes;
        if (!row || ox > radius) break;
      }
      ++passes;
      if (!row) break;
    }
    ++passes;
    if (!point) break;
  }
  return passes;
}

TEST(ShaderLoopPasses, CountsEachLoopsIterationsItsLeavingPassAndTheIdleSections) {
  struct Case {
    const char* what;
    VelmoorDrawCommand command;
    uint32_t w, h;
    uint64_t passes;
  };
  const Case cases[] = {
      {"256 x 256 rectangle", Rect(0, 0, 256, 256, 1), 256, 256, 256 * 258 + 7},
      {"rectangle clipped at the top left", Rect(-5, -5, 10, 10, 1), 100, 100, 5 * 7 + 7},
      {"rectangle clipped at the right", Rect(90, 0, 50, 1, 1), 100, 1, 12 + 7},
      {"rows without columns", Rect(3, 0, 0, 5, 1), 100, 100, 5 * 2 + 7},
      {"right edge wrapping negative", Rect(INT_MAX - 1, 0, 10, 1, 1), 100, 1, 2 + 7},
      {"right edge wrapping onto the surface", Rect(INT_MIN, 0, -1, 1, 1), 100, 1, 102 + 7},
      {"nothing on the surface", Rect(200, 200, 5, 5, 1), 100, 100, 7},
      {"disc, rows from its diameter", {VELMOOR_DRAW_DISC, 0, 0, 10, 999, 1, 0}, 100, 100, 10 * 12 + 7},
      {"line of 11 points", Line(0, 0, 10, 0, 0, 1), 100, 100, 11 * 6 + 7},
      {"thick line: 5 points of 9 x 9", Line(0, 0, 3, 4, 9, 1), 100, 100, 5 * 102 + 7},
      {"negative width draws one pixel wide", Line(0, 0, 10, 0, -5, 1), 100, 100, 11 * 6 + 7},
      {"equal endpoints: no loop", Line(4, 4, 4, 4, 9, 1), 100, 100, 7},
      {"both distances the most negative int", Line(INT_MIN, INT_MIN, 0, 0, 3, 1), 100, 100, 7},
      {"unknown kind", {9, 0, 0, 50, 50, 1, 0}, 100, 100, 7},
      {"steps of the largest int never end", Line(0, 0, INT_MAX, 0, 0, 1), 100, 100, kUncountablePasses},
      {"beyond 64 bits", Line(0, 0, 1 << 30, 0, INT_MAX, 1), 100, 100, kUncountablePasses},
  };
  for (const Case& c : cases) EXPECT_EQ(ShaderLoopPasses(c.command, c.w, c.h), c.passes) << c.what;
}

int32_t SmallOrWrapping(std::mt19937& rng) {
  switch (std::uniform_int_distribution<int>(0, 7)(rng)) {
    case 0:
      return INT_MIN + std::uniform_int_distribution<int32_t>(0, 40)(rng);
    case 1:
      return INT_MAX - std::uniform_int_distribution<int32_t>(0, 40)(rng);
    default:
      return std::uniform_int_distribution<int32_t>(-30, 60)(rng);
  }
}

TEST(ShaderLoopPasses, EqualsTheLoopsWalkedPassByPass) {
  std::mt19937 rng(17);
  for (int i = 0; i < 3000; ++i) {
    const uint32_t w = std::uniform_int_distribution<uint32_t>(1, 40)(rng), h = std::uniform_int_distribution<uint32_t>(1, 40)(rng);
    const int32_t x1 = SmallOrWrapping(rng), y1 = SmallOrWrapping(rng);
    VelmoorDrawCommand c{};
    switch (i % 4) {
      case 0:
        c = Rect(x1, y1, SmallOrWrapping(rng), SmallOrWrapping(rng), 1);
        break;
      case 1:
        c = {VELMOOR_DRAW_DISC, x1, y1, SmallOrWrapping(rng), SmallOrWrapping(rng), 1, 0};
        break;
      case 2: {
        std::uniform_int_distribution<int32_t> step(-25, 25);
        c = Line(x1, y1, WrapAdd(x1, step(rng)), WrapAdd(y1, step(rng)), step(rng) / 3, 1);
        break;
      }
      default:
        c = {std::uniform_int_distribution<int32_t>(-1, 0)(rng) * 9 + 4, x1, y1, 5, 5, 1, 3};  // kinds -5 and 4: unknown
    }
    ASSERT_EQ(ShaderLoopPasses(c, w, h), WalkedPasses(c, w, h)) << "kind " << c.kind << " (" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", "
                                                                << c.y2 << ", width " << c.width << ") on " << w << "x" << h;
  }
}

std::vector<uint32_t> OracleImage(const VelmoorDrawCommand& c, uint32_t w, uint32_t h) {
  std::vector<uint32_t> image(size_t{w} * h, kSentinel);
  ForEachShaderPixel(c, w, h, [&](int32_t x, int32_t y) { image[size_t(y) * w + x] = c.color; });
  return image;
}

std::vector<uint32_t> CpuImage(const VelmoorDrawCommand& c, uint32_t w, uint32_t h) {
  std::vector<uint32_t> image(size_t{w} * h, kSentinel);
  DrawCommandOnCpu(c, image.data(), w, h);
  return image;
}

int32_t AnyCoordinate(std::mt19937& rng) {
  switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
    case 0:
      return INT_MIN + std::uniform_int_distribution<int32_t>(0, 3000)(rng);
    case 1:
      return INT_MAX - std::uniform_int_distribution<int32_t>(0, 3000)(rng);
    case 2:
      return std::uniform_int_distribution<int32_t>(-200000, 200000)(rng);
    default:
      return std::uniform_int_distribution<int32_t>(-60, 120)(rng);
  }
}

TEST(CpuCommandDraw, DrawsExactlyWhatTheShaderRulesDraw) {
  constexpr uint32_t kW = 53, kH = 37;
  std::vector<VelmoorDrawCommand> commands{
      Rect(-3, -3, 100, 100, 0xFF000001u),
      Rect(INT_MIN, INT_MIN, -1, -1, 2),
      Rect(INT_MAX - 3, 2, 10, 10, 3),
      Disc(10, 5, 21, 4),
      Disc(-40, -40, 120, 5),
      Disc(INT_MIN, INT_MIN, INT_MIN + 3000, 6),
      Disc(5, 5, -9, 7),
      Disc(-100000, -100000, 200000, 8),  // rr wraps; no product on the surface does
      Disc(-70000, 0, 140010, 9),         // centre 70,000 rows below: every row's squares wrap
      Disc(-90000, -90000, 100000, 10),   // centre far up and left: the sums of squares wrap
      Line(-60000, 3, 60000, 20, 3, 11),  // longer than 46,340 steps: the products wrap
      Line(-100000, -5, 100000, 40, 0, 12),
      Line(3, 3, 40, 30, -7, 13),
      Line(60, 40, -10, -10, 41, 14),
      Line(7, 8, 7, 8, 25, 15),
      Line(INT_MIN, INT_MIN, 0, 0, 3, 16),
      Line(INT_MIN + 5, 10, INT_MIN + 40, 10, 9, 17),
  };
  std::mt19937 rng(23);
  for (int i = 0; i < 600; ++i) {
    const int32_t x1 = AnyCoordinate(rng), y1 = AnyCoordinate(rng);
    switch (i % 3) {
      case 0:
        commands.push_back(Rect(x1, y1, AnyCoordinate(rng), AnyCoordinate(rng), 20));
        break;
      case 1:
        commands.push_back(Disc(x1, y1, AnyCoordinate(rng), 21));
        break;
      default: {
        std::uniform_int_distribution<int32_t> step(-150, 150);
        commands.push_back(Line(x1, y1, WrapAdd(x1, step(rng)), WrapAdd(y1, step(rng)), step(rng) / 6, 22));
      }
    }
  }
  for (const VelmoorDrawCommand& c : commands)
    for (const auto& [w, h] : {std::pair<uint32_t, uint32_t>{kW, kH}, {1, 1}, {kH, 1}})
      ASSERT_TRUE(SameImage(CpuImage(c, w, h), OracleImage(c, w, h), w))
          << "kind " << c.kind << " (" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ", width " << c.width << ") on " << w
          << "x" << h;
}

TEST(CpuCommandDraw, StampsTooLargeForTheOracleCoverTheSurface) {
  // A radius of 2^30 - 1 around points on the surface: no offset wraps, so
  // every pixel is covered; around a point near the largest int, every
  // offset that would reach the surface wraps off it.
  constexpr uint32_t kW = 20, kH = 10;
  EXPECT_EQ(CpuImage(Line(5, 5, 6, 5, INT_MAX, 7), kW, kH), std::vector<uint32_t>(kW * kH, 7));
  EXPECT_EQ(CpuImage(Line(INT_MAX - 5, 3, INT_MAX, 4, INT_MAX, 7), kW, kH), std::vector<uint32_t>(kW * kH, kSentinel));
}

constexpr LoopLimit kEightLanes{65535, 8};

// The rule of a surface drawn in one view on a device with `limit`.
WithholdRule Unbanded(uint32_t w, uint32_t h, LoopLimit limit) { return {w, h, limit, {h, 1}}; }

// Rectangles of one row counting `passes` (10 to 16,393) on a 16384 x 16384 surface.
VelmoorDrawCommand RowOfPasses(uint64_t passes) { return Rect(0, 0, static_cast<int32_t>(passes) - 9, 1, 1); }

TEST(WithheldCommands, AWorkgroupKeepsWhatItsLargestLanesCanRunWithinTheLimit) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, VelmoorDrawCommand>> placed;  // the rest of the 64 are 1 x 1 rectangles (10 passes)
    LoopLimit limit;
    uint64_t withheld;
  };
  const VelmoorDrawCommand over = Rect(0, 0, 256, 256, 1);  // 66,055 passes alone
  const VelmoorDrawCommand large = Rect(0, 0, 9998, 4, 1);  // 40,007
  std::vector<std::pair<uint32_t, VelmoorDrawCommand>> eightFull, nineOver;
  for (uint32_t i = 0; i < 8; ++i) eightFull.emplace_back(10 + i, RowOfPasses(8191));
  for (uint32_t i = 0; i < 9; ++i) nineOver.emplace_back(20 + i, RowOfPasses(8192));
  const Case cases[] = {
      {"only small commands", {}, kEightLanes, 0},
      {"eight lanes of 8,191: 65,528 at most", eightFull, kEightLanes, 0},
      {"nine of 8,192: two must go", nineOver, kEightLanes, uint64_t{3} << 20},
      {"nine of 8,192 with four lanes", nineOver, {65535, 4}, 0},
      {"one over the limit alone", {{5, over}}, kEightLanes, uint64_t{1} << 5},
      {"two large ones: the first of equals goes", {{40, large}, {3, large}}, kEightLanes, uint64_t{1} << 3},
      {"two large ones, a lane each", {{40, large}, {3, large}}, {65535, 1}, 0},
      {"the larger of two goes", {{3, large}, {63, RowOfPasses(16393)}, {40, Rect(0, 0, 9999, 4, 1)}}, kEightLanes, uint64_t{1} << 40},
      {"a line whose loop never ends", {{7, Line(0, 0, INT_MAX, 3, 1, 1)}}, kEightLanes, uint64_t{1} << 7},
      {"no limit", {{5, over}, {6, over}}, {0, 8}, 0},
      // Lines longer than can touch the surface go with no limit too, and count for nothing in the limit's sums.
      {"lines that outrun the surface, with no limit",
       {{9, Line(0, 0, 20000, 3, 1, 1)}, {60, Line(0, 0, INT_MAX, 9, 0, 1)}},
       {0, 8},
       (uint64_t{1} << 9) | (uint64_t{1} << 60)},
      {"a long line beside eight of 8,191",
       [&] {
         auto placed = eightFull;
         placed.emplace_back(40, Line(0, 0, 16384, 0, 0, 1));
         return placed;
       }(),
       kEightLanes, uint64_t{1} << 40},
  };
  for (const Case& c : cases) {
    std::vector<VelmoorDrawCommand> group(64, Rect(0, 0, 1, 1, 1));
    for (const auto& [at, command] : c.placed) group[at] = command;
    EXPECT_EQ(WithheldInWorkgroup(group.data(), 64, Unbanded(16384, 16384, c.limit)), c.withheld) << c.what;
  }
  // A workgroup cut short by the end of the list.
  const std::vector<VelmoorDrawCommand> tail{large, Rect(0, 0, 1, 1, 1), large};
  EXPECT_EQ(WithheldInWorkgroup(tail.data(), 3, Unbanded(16384, 16384, kEightLanes)), 1u);
}

TEST(WithheldCommands, LeaveTheGpuByWorkgroupAndAreDrawnOnTheCpu) {
  constexpr uint32_t kW = 300, kH = 300;
  // Workgroup 0 holds two commands of 40,407 passes (one must go), workgroup
  // 1 one of them, workgroup 2 one over the limit alone.
  std::vector<VelmoorDrawCommand> commands(130, Rect(290, 290, 1, 1, 9));
  commands[3] = Rect(0, 0, 200, 200, 1);
  commands[40] = Disc(50, 50, 200, 2);
  commands[70] = Line(0, 250, 299, 250, 9, 3);  // 300 points of 9 x 9: 30,607 passes
  commands[129] = Rect(10, 10, 256, 256, 4);
  const std::vector<uint32_t> expectedIndices{3, 129};
  ASSERT_EQ(ShaderLoopPasses(commands[3], kW, kH), 40407u);
  ASSERT_EQ(ShaderLoopPasses(commands[40], kW, kH), 40407u);

  // With room for every index, for one, and for none: the same commands leave the GPU and are drawn.
  for (const size_t room : {size_t{8}, size_t{1}, size_t{0}}) {
    std::vector<uint32_t> storage(room);
    std::vector<VelmoorDrawCommand> uploaded = commands;
    const std::vector<VelmoorDrawCommand> before = commands;
    const WithheldCommands withheld = WithholdCommands(commands.data(), uploaded.data(), 130, Unbanded(kW, kH, kEightLanes), storage);
    EXPECT_EQ(withheld.count, 2u) << room;
    EXPECT_EQ(withheld.Listed(), room >= 2) << room;
    if (withheld.Listed()) EXPECT_EQ(std::vector<uint32_t>(withheld.indices.begin(), withheld.indices.end()), expectedIndices);
    for (size_t i = 0; i < commands.size(); ++i) {
      const bool gone = i == 3 || i == 129;
      EXPECT_EQ(uploaded[i].kind, gone ? 0 : commands[i].kind) << i << ", room " << room;
      EXPECT_EQ(uploaded[i].color, commands[i].color) << i;
      EXPECT_EQ(std::memcmp(&commands[i], &before[i], sizeof(VelmoorDrawCommand)), 0) << i;
    }
    std::vector<VelmoorDrawCommand> rewritten = commands;  // as a band's moved copy would be
    WithholdAgain(withheld, commands.data(), rewritten.data(), 130, Unbanded(kW, kH, kEightLanes));
    EXPECT_EQ(std::memcmp(rewritten.data(), uploaded.data(), sizeof(VelmoorDrawCommand) * commands.size()), 0) << room;

    std::vector<uint32_t> surface(kW * kH, kSentinel);
    DrawWithheldCommands(withheld, commands.data(), 130, Unbanded(kW, kH, kEightLanes), surface.data());
    std::vector<uint32_t> expected(kW * kH, kSentinel);
    for (const uint32_t i : expectedIndices)
      ForEachShaderPixel(commands[i], kW, kH, [&](int32_t x, int32_t y) { expected[size_t(y) * kW + x] = commands[i].color; });
    EXPECT_TRUE(SameImage(surface, expected, kW)) << room;
  }

  std::vector<uint32_t> storage(8);
  std::vector<VelmoorDrawCommand> uploaded = commands;
  EXPECT_EQ(WithholdCommands(commands.data(), uploaded.data(), 130, Unbanded(kW, kH, {0, 8}), storage).count, 0u);
  EXPECT_EQ(std::memcmp(uploaded.data(), commands.data(), sizeof(VelmoorDrawCommand) * commands.size()), 0);
}

TEST(WithheldCommands, ALineIsWithheldOnceItHasMoreStepsThanPointsCanTouchTheSurface) {
  struct Case {
    const char* what;
    VelmoorDrawCommand line;
    bool withheld;
  };
  // On 100 x 40: a stamp of radius r touches it from 100 + 2r columns.
  const Case cases[] = {
      {"across the width", Line(0, 5, 99, 5, 1, 1), false},
      {"one step more", Line(-1, 5, 99, 5, 1, 1), true},
      {"the stamp's reach, 5 wide", Line(-2, 5, 101, 5, 5, 1), false},
      {"one step beyond it", Line(-3, 5, 101, 5, 5, 1), true},
      {"slanted, the long axis counts", Line(-50, 0, 49, 99, 0, 1), false},
      {"a negative width is 1 wide", Line(0, 0, 100, 3, -8, 1), true},
      {"the largest int's steps, however thick", Line(0, 0, INT_MAX, 0, INT_MAX, 1), true},
      {"one step fewer, as thick", Line(0, 0, INT_MAX - 1, 0, INT_MAX, 1), false},
      {"both distances the most negative int: no step", Line(INT_MIN, INT_MIN, 0, 0, 1, 1), false},
      {"a rectangle is never a line", Rect(-100000, 0, 200000, 1, 1), false},
  };
  for (const Case& c : cases) EXPECT_EQ(LineOutrunsSurface(c.line, 100, 40), c.withheld) << c.what;
}

TEST(WithheldCommands, ACommandABandCannotRestateIsWithheldAndDrawnOnTheCpu) {
  // Two bands of 64 rows: a disc of negative diameter whose rows reach them
  // only through wrap-around cannot be moved into the second. One whose
  // columns wrap onto the surface too is withheld on any surface: drawn by
  // the CPU renderer's rule, it draws nothing, as on the CPU.
  const WithholdRule banded{24, 128, {}, {64, 2}};
  const VelmoorDrawCommand wrapped{VELMOOR_DRAW_DISC, INT_MIN, INT_MIN, INT_MIN + 100, 0, 5, 0};
  const VelmoorDrawCommand nothing{VELMOOR_DRAW_DISC, 100, INT_MIN + 10, -20, 0, 6, 0};
  const std::vector<VelmoorDrawCommand> commands{Rect(0, 0, 3, 3, 1), wrapped, Disc(2, 70, 9, 2), nothing};
  EXPECT_FALSE(WithheldAlone(commands[0], banded));
  EXPECT_TRUE(WithheldAlone(wrapped, banded));
  EXPECT_FALSE(WithheldAlone(commands[2], banded));
  EXPECT_TRUE(WithheldAlone(nothing, banded));
  EXPECT_TRUE(WithheldAlone(wrapped, Unbanded(24, 128, {})));
  EXPECT_FALSE(WithheldAlone(nothing, Unbanded(24, 128, {})));

  std::vector<uint32_t> storage(4);
  std::vector<VelmoorDrawCommand> uploaded = commands;
  const WithheldCommands withheld = WithholdCommands(commands.data(), uploaded.data(), 4, banded, storage);
  EXPECT_EQ(std::vector<uint32_t>(withheld.indices.begin(), withheld.indices.end()), (std::vector<uint32_t>{1, 3}));
  std::vector<uint32_t> surface(24 * 128, kSentinel);
  DrawWithheldCommands(withheld, commands.data(), 4, banded, surface.data());
  EXPECT_TRUE(SameImage(surface, std::vector<uint32_t>(24 * 128, kSentinel), 24));
}

TEST(WithheldCommands, LaterWithheldCommandsAreDrawnOverEarlierOnes) {
  constexpr uint32_t kW = 40, kH = 20;
  // Two long lines crossing at (20, 10), then a rectangle under both.
  const std::vector<VelmoorDrawCommand> commands{Line(-1000, 10, 1000, 10, 1, 0xA), Line(20, -5000, 20, 5000, 3, 0xB),
                                                 Rect(18, 8, 5, 5, 0xC)};
  std::vector<uint32_t> storage(4);
  std::vector<VelmoorDrawCommand> uploaded = commands;
  const WithholdRule rule = Unbanded(kW, kH, {});
  const WithheldCommands withheld = WithholdCommands(commands.data(), uploaded.data(), 3, rule, storage);
  ASSERT_EQ(withheld.count, 2u);
  std::vector<uint32_t> surface(kW * kH, 0);
  DrawWithheldCommands(withheld, commands.data(), 3, rule, surface.data());
  EXPECT_EQ(surface[10 * kW + 5], 0xAu);
  EXPECT_EQ(surface[10 * kW + 20], 0xBu);  // the later line wins where both draw
  EXPECT_EQ(surface[10 * kW + 21], 0xBu);
  EXPECT_EQ(surface[3 * kW + 20], 0xBu);
}

}  // namespace
}  // namespace velmoor::test
