// How large passes are split: clear dispatches within the group limit, draw
// bands within a storage view, and commands moved into a band so that it
// shows exactly its rows of the whole surface.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "gpu/render/band_plan.h"
#include "gpu/render/clear_plan.h"
#include "tests/gpu/gpu_test_support.h"
#include "tests/gpu/shader_reference.h"

namespace velmoor::test {
namespace {

TEST(ClearPlan, SlicesCoverEveryElementWithinTheGroupLimit) {
  constexpr uint64_t kOneDispatch = 65535 * 256;
  for (const uint64_t elements : {uint64_t{1}, uint64_t{256}, kOneDispatch, kOneDispatch + 1, uint64_t{4096} * 4096, uint64_t{16384} * 16384}) {
    const uint32_t slices = DispatchSliceCount(elements, 256);
    EXPECT_EQ(slices, (elements + kOneDispatch - 1) / kOneDispatch) << elements;
    uint64_t next = 0;
    for (uint32_t i = 0; i < slices; ++i) {
      const DispatchSlice slice = DispatchSliceAt(elements, 256, i);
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
      {16384, 16384, k128MiB, {2048, 8}},      {16384, 2048, k128MiB, {2048, 1}},  {16384, 2049, k128MiB, {2048, 2}},
      {5000, 7000, k128MiB, {6656, 2}},        {1, 1, k128MiB, {1, 1}},            {16384, 16384, uint64_t{1} << 30, {16384, 1}},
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
    case 0: return INT_MIN + std::uniform_int_distribution<int32_t>(0, 300)(rng);
    case 1: return INT_MAX - std::uniform_int_distribution<int32_t>(0, 300)(rng);
    case 2: return static_cast<int32_t>(rng());
    default: return std::uniform_int_distribution<int32_t>(-40, 300)(rng);
  }
}

TEST(BandPlan, MovedCommandsDrawExactlyTheirRowsOfTheWholeSurface) {
  constexpr uint32_t kWidth = 24, kHeight = 256, kRows = 64;
  std::vector<VelmoorDrawCommand> commands{
      Rect(3, -10, 5, 100, 1),   Rect(0, 60, 24, 8, 1),     Rect(2, INT_MAX - 5, 4, 10, 1), Rect(2, INT_MIN + 3, 4, INT_MAX, 1),
      Disc(2, 50, 21, 1),        Disc(-3, 120, 40, 1),      Disc(1, -7, 16, 1),             Disc(0, INT_MAX - 2, 9, 1),
      Line(0, 0, 23, 255, 3, 1), Line(5, 300, 5, -50, 1, 1), Line(7, INT_MIN + 2, 7, INT_MIN + 40, 5, 1),
      Line(1, 62, 20, 67, -2, 1), {0, 0, 0, 5, 5, 1, 0},    {42, 0, 0, 5, 5, 1, 0},
  };
  std::mt19937 rng(5);
  for (int i = 0; i < 400; ++i) {
    const int32_t x1 = Coordinate(rng), y1 = Coordinate(rng);
    switch (i % 3) {
      case 0: commands.push_back(Rect(x1, y1, Coordinate(rng), Coordinate(rng), 1)); break;
      case 1: commands.push_back(Disc(x1, y1, Coordinate(rng), 1)); break;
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

}  // namespace
}  // namespace velmoor::test
