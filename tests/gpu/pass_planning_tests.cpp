// How large passes are split: clear dispatches within the group limit, draw
// bands within a storage view, and commands moved into a band so that it
// shows exactly its rows of the whole surface.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "gpu/render/band_plan.h"
#include "gpu/render/frame_plan.h"
#include "tests/gpu/gpu_test_support.h"
#include "tests/gpu/shader_reference.h"

namespace velmoor::test {
namespace {

TEST(ClearPlan, SlicesCoverEveryElementWithinTheGroupLimit) {
  constexpr uint64_t kOneDispatch = 65535 * 256;
  for (const uint64_t elements :
       {uint64_t{1}, uint64_t{256}, kOneDispatch, kOneDispatch + 1, uint64_t{4096} * 4096, uint64_t{16384} * 16384}) {
    const DispatchSlices slices = PlanDispatchSlices(elements, 256);
    EXPECT_EQ(slices.count, (elements + kOneDispatch - 1) / kOneDispatch) << elements;
    uint64_t next = 0;
    for (uint32_t i = 0; i < slices.count; ++i) {
      const DispatchSlice slice = slices.At(i);
      EXPECT_EQ(slice.first, next) << elements << " slice " << i;
      EXPECT_LE(slice.groups, 65535u);
      EXPECT_EQ(slice.groups, (slice.count + 255) / 256);
      next += slice.count;
    }
    EXPECT_EQ(next, elements);
  }
}

TEST(BandPlan, BandsAreWholeAlignedRowsWithinTheView) {
  constexpr uint64_t k128MiB = uint64_t{1} << 27;
  struct Case {
    uint32_t width, height;
    uint64_t view;
    BandPlan plan;
  };
  const Case cases[] = {
      {16384, 16384, k128MiB, {2048, 8}},        {16384, 2048, k128MiB, {2048, 1}}, {16384, 2049, k128MiB, {2048, 2}},
      {5000, 7000, k128MiB, {6656, 2}},          {1, 1, k128MiB, {1, 1}},           {16384, 16384, uint64_t{1} << 30, {16384, 1}},
      {16384, 16384, uint64_t{1} << 20, {0, 0}},  // not even 64 rows fit
  };
  for (const Case& c : cases) {
    const BandPlan plan = PlanBands(c.width, c.height, c.view);
    EXPECT_EQ(plan.rowsPerBand, c.plan.rowsPerBand) << c.width << "x" << c.height;
    EXPECT_EQ(plan.count, c.plan.count) << c.width << "x" << c.height;
    if (plan.count > 1) {
      EXPECT_EQ(plan.rowsPerBand % 64, 0u);
      EXPECT_LE(uint64_t{plan.rowsPerBand} * c.width * 4, c.view);
    }
  }
}

// What the plan says of a frame, pass by pass: kind, view, constants w x h, groups.
struct PlannedPass {
  FramePassKind kind;
  uint64_t viewFirstByte, viewBytes;
  uint32_t w, h, groups;
  bool operator==(const PlannedPass&) const = default;
};

std::vector<std::vector<PlannedPass>> Submissions(const FramePlan& plan) {
  std::vector<std::vector<PlannedPass>> submissions;
  for (uint32_t s = 0; s < plan.submissionCount; ++s) {
    submissions.emplace_back();
    for (const FramePass& p : plan.PassesOf(plan.submissions[s])) {
      EXPECT_EQ(p.constants.commandCount, plan.commandCount);
      EXPECT_EQ(p.constants.background, 0x123456u);
      EXPECT_LE(p.viewBytes, uint64_t{1} << 27);
      submissions.back().push_back({p.kind, p.viewFirstByte, p.viewBytes, p.constants.w, p.constants.h, p.groupCount});
    }
  }
  return submissions;
}

TEST(FramePlan, SubmissionsAndPassesForSurfacesAndLimits) {
  constexpr auto kClear = FramePassKind::kClear;
  constexpr auto kDraw = FramePassKind::kDraw;
  constexpr uint64_t k128MiB = uint64_t{1} << 27;
  constexpr uint64_t kSlice = uint64_t{65535} * 256 * 4;  // bytes of a full clear slice
  struct Case {
    uint32_t width, height, commands;
    uint64_t view;
    std::vector<std::vector<PlannedPass>> submissions;
  };
  const Case cases[] = {
      {1, 1, 1, k128MiB, {{{kClear, 0, 4, 1, 1, 1}, {kDraw, 0, 4, 1, 1, 1}}}},
      // Exactly 65,535 clear groups: one dispatch of the whole surface.
      {65535, 256, 65, k128MiB, {{{kClear, 0, kSlice, 65535, 256, 65535}, {kDraw, 0, kSlice, 65535, 256, 2}}}},
      // One row more: a full slice and a slice of the last row.
      {65535,
       257,
       64,
       k128MiB,
       {{{kClear, 0, kSlice, 65535 * 256, 1, 65535},
         {kClear, kSlice, 65535 * 4, 65535, 1, 256},
         {kDraw, 0, kSlice + 65535 * 4, 65535, 257, 1}}}},
      // Exactly the storage range, then one row more: a second band of that row.
      {8192,
       4096,
       1,
       k128MiB,
       {{{kClear, 0, kSlice, 65535 * 256, 1, 65535},
         {kClear, kSlice, kSlice, 65535 * 256, 1, 65535},
         {kClear, 2 * kSlice, 512 * 4, 512, 1, 2},
         {kDraw, 0, k128MiB, 8192, 4096, 1}}}},
      {8192,
       4097,
       1,
       k128MiB,
       {{{kClear, 0, kSlice, 65535 * 256, 1, 65535},
         {kClear, kSlice, kSlice, 65535 * 256, 1, 65535},
         {kClear, 2 * kSlice, 8704 * 4, 8704, 1, 34},
         {kDraw, 0, k128MiB, 8192, 4096, 1}},
        {{kDraw, k128MiB, 8192 * 4, 8192, 1, 1}}}},
      // A view smaller than a full slice also bounds the clear slices.
      {1024,
       1024,
       1,
       uint64_t{1} << 20,
       {{{kClear, 0, 1 << 20, 1 << 18, 1, 1024},
         {kClear, 1 << 20, 1 << 20, 1 << 18, 1, 1024},
         {kClear, 2 << 20, 1 << 20, 1 << 18, 1, 1024},
         {kClear, 3 << 20, 1 << 20, 1 << 18, 1, 1024},
         {kDraw, 0, 1 << 20, 1024, 256, 1}},
        {{kDraw, 1 << 20, 1 << 20, 1024, 256, 1}},
        {{kDraw, 2 << 20, 1 << 20, 1024, 256, 1}},
        {{kDraw, 3 << 20, 1 << 20, 1024, 256, 1}}}},
  };
  for (const Case& c : cases) {
    FramePlan plan;
    ASSERT_TRUE(PlanFrame({65535, c.view, {}}, c.width, c.height, c.commands, 0x123456, plan)) << c.width << "x" << c.height;
    EXPECT_EQ(plan.surfaceBytes, uint64_t{c.width} * c.height * 4);
    EXPECT_TRUE(Submissions(plan) == c.submissions) << c.width << "x" << c.height;
  }
}

TEST(FramePlan, LargestSurfaceOnEveryViewCoversEveryPixelOnceAndRowOnce) {
  for (const uint64_t view : {uint64_t{1} << 27, uint64_t{1} << 28, UINT64_MAX}) {
    FramePlan plan;
    ASSERT_TRUE(PlanFrame({65535, view, {}}, 16384, 16384, 1000000, 0x123456, plan));
    uint64_t cleared = 0;
    uint32_t drawnRows = 0;
    for (uint32_t s = 0; s < plan.submissionCount; ++s) {
      EXPECT_EQ(plan.submissions[s].bandTop, drawnRows);
      for (const FramePass& p : plan.PassesOf(plan.submissions[s])) {
        EXPECT_LE(p.groupCount, 65535u);
        EXPECT_LE(p.viewBytes, view);
        EXPECT_EQ(p.viewFirstByte % 256, 0u);
        if (p.kind == FramePassKind::kClear) {
          EXPECT_EQ(s, 0u) << "only the first submission clears";
          EXPECT_EQ(p.viewFirstByte, cleared * 4);
          cleared += uint64_t{p.constants.w} * p.constants.h;
        } else {
          EXPECT_EQ(p.groupCount, 15625u);
          EXPECT_EQ(p.viewFirstByte, uint64_t{drawnRows} * 16384 * 4);
          EXPECT_EQ(p.constants.h, plan.submissions[s].bandRows);
          drawnRows += p.constants.h;
        }
      }
    }
    EXPECT_EQ(cleared, uint64_t{16384} * 16384);
    EXPECT_EQ(drawnRows, 16384u);
  }
}

TEST(FramePlan, RefusesWhatAPlanCannotHold) {
  FramePlan plan;
  EXPECT_FALSE(PlanFrame({65535, uint64_t{1} << 20, {}}, 16384, 16384, 1, 0, plan));  // not even 64 rows fit a view
  EXPECT_FALSE(PlanFrame({65535, uint64_t{1} << 26, {}}, 16384, 16384, 1, 0, plan));  // more bands than a plan holds
  EXPECT_FALSE(PlanFrame({1, UINT64_MAX, {}}, 16384, 16384, 1, 0, plan));             // more clear slices than it holds
}

using PixelSet = std::set<std::pair<int32_t, int32_t>>;

PixelSet Pixels(const VelmoorDrawCommand& c, uint32_t w, uint32_t h) {
  PixelSet pixels;
  ForEachShaderPixel(c, w, h, [&](int32_t x, int32_t y) { pixels.emplace(x, y); });
  return pixels;
}

// The rows [top, top + rows) of what `c` draws on the whole surface, as band coordinates.
PixelSet BandOfWholeSurface(const VelmoorDrawCommand& c, uint32_t w, uint32_t h, uint32_t top, uint32_t rows) {
  PixelSet band;
  for (const auto& [x, y] : Pixels(c, w, h))
    if (y >= static_cast<int32_t>(top) && y < static_cast<int32_t>(top + rows)) band.emplace(x, y - static_cast<int32_t>(top));
  return band;
}

int32_t Coordinate(std::mt19937& rng) {
  // Mostly near the surface, sometimes near either end of the 32-bit range.
  switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
    case 0:
      return INT_MIN + std::uniform_int_distribution<int32_t>(0, 300)(rng);
    case 1:
      return INT_MAX - std::uniform_int_distribution<int32_t>(0, 300)(rng);
    case 2:
      return static_cast<int32_t>(rng());
    default:
      return std::uniform_int_distribution<int32_t>(-40, 300)(rng);
  }
}

TEST(BandPlan, MovedCommandsDrawExactlyTheirRowsOfTheWholeSurface) {
  constexpr uint32_t kWidth = 24, kHeight = 256, kRows = 64;
  std::vector<VelmoorDrawCommand> commands{
      Rect(3, -10, 5, 100, 1),
      Rect(0, 60, 24, 8, 1),
      Rect(2, INT_MAX - 5, 4, 10, 1),
      Rect(2, INT_MIN + 3, 4, INT_MAX, 1),
      Disc(2, 50, 21, 1),
      Disc(-3, 120, 40, 1),
      Disc(1, -7, 16, 1),
      Disc(0, INT_MAX - 2, 9, 1),
      Line(0, 0, 23, 255, 3, 1),
      Line(5, 300, 5, -50, 1, 1),
      Line(7, INT_MIN + 2, 7, INT_MIN + 40, 5, 1),
      Line(1, 62, 20, 67, -2, 1),
      {0, 0, 0, 5, 5, 1, 0},
      {42, 0, 0, 5, 5, 1, 0},
  };
  std::mt19937 rng(5);
  for (int i = 0; i < 400; ++i) {
    const int32_t x1 = Coordinate(rng), y1 = Coordinate(rng);
    switch (i % 3) {
      case 0:
        commands.push_back(Rect(x1, y1, Coordinate(rng), Coordinate(rng), 1));
        break;
      case 1:
        commands.push_back(Disc(x1, y1, Coordinate(rng), 1));
        break;
      default: {  // short lines, so the oracle stays quick, wherever they start
        std::uniform_int_distribution<int32_t> step(-40, 40);
        commands.push_back(Line(x1, y1, WrapAdd(x1, step(rng)), WrapAdd(y1, step(rng)), step(rng) / 8, 1));
      }
    }
  }
  for (const VelmoorDrawCommand& c : commands) {
    for (uint32_t top = 0; top < kHeight; top += kRows) {
      VelmoorDrawCommand moved{};
      if (!MoveCommandIntoBand(c, top, kHeight, moved)) {
        // Only a disc whose top would wrap around when moved may be refused.
        EXPECT_EQ(c.kind, VELMOOR_DRAW_DISC);
        EXPECT_LT(int64_t{c.y1} - top, INT_MIN);
        continue;
      }
      EXPECT_EQ(Pixels(moved, kWidth, kRows), BandOfWholeSurface(c, kWidth, kHeight, top, kRows))
          << "kind " << c.kind << " (" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ") band at " << top;
    }
  }
}

TEST(BandPlan, OnlyDiscsWrappedOntoTheSurfaceCannotMove) {
  // Its rows 0..2999 come from wrap-around; moving its top by a band's rows
  // would wrap it the other way.
  const VelmoorDrawCommand wrapped{VELMOOR_DRAW_DISC, INT_MIN, INT_MIN, INT_MIN + 3000, 0, 1, 0};
  VelmoorDrawCommand moved{};
  EXPECT_TRUE(MoveCommandIntoBand(wrapped, 0, 16384, moved));
  EXPECT_FALSE(MoveCommandIntoBand(wrapped, 2048, 16384, moved));
  // Past its last row there is nothing to move.
  EXPECT_TRUE(MoveCommandIntoBand(wrapped, 4096, 16384, moved));
  EXPECT_EQ(moved.kind, 0);
}

// A band boundary inside a command, one command only in the first band, and
// a disc that no band but the first can restate: the later band's upload
// draws exactly each command's rows there and withholds the disc in every band.
TEST(FramePlan, BandUploadsMoveCommandsAndKeepWithheldOnesOff) {
  FramePlan plan;
  ASSERT_TRUE(PlanFrame({65535, uint64_t{1} << 27, {}}, 16384, 4096, 3, 0, plan));
  ASSERT_EQ(plan.submissionCount, 2u);
  const uint32_t top = plan.submissions[1].bandTop;
  ASSERT_EQ(top, 2048u);
  const VelmoorDrawCommand commands[3] = {
      Rect(10, 2040, 5, 20, 1),  // rows 2040..2059 cross the boundary
      Rect(10, 100, 5, 5, 1),    // only in the first band
      {VELMOOR_DRAW_DISC, INT_MIN, INT_MIN, INT_MIN + 3000, 0, 1, 0},
  };
  DrawCommand uploaded[3];
  std::memcpy(uploaded, commands, sizeof uploaded);
  uint32_t indices[4];
  plan.withheld = WithholdCommands(commands, uploaded, 3, plan.rule, indices);
  ASSERT_EQ(plan.withheld.count, 1u);
  EXPECT_EQ(plan.withheld.indices[0], 2u);
  EXPECT_EQ(uploaded[0].kind, VELMOOR_DRAW_RECT);
  EXPECT_EQ(uploaded[2].kind, 0);

  UploadBandCommands(plan, 1, commands, uploaded);
  const uint32_t rows = plan.submissions[1].bandRows;
  EXPECT_EQ(Pixels(uploaded[0], 16384, rows), BandOfWholeSurface(commands[0], 16384, 4096, top, rows));
  EXPECT_EQ(Pixels(uploaded[0], 16384, rows).size(), 12u * 5);
  EXPECT_TRUE(Pixels(uploaded[1], 16384, rows).empty());
  EXPECT_EQ(uploaded[2].kind, 0);
}

}  // namespace
}  // namespace velmoor::test
