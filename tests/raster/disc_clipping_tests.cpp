// Discs through the export against the row rule painted by the test itself:
// every position across the edges of a small buffer (each clipping the
// renderer tells apart: top, bottom, left, right, wholly inside), both run
// fillers, and discs so large that only their edge crosses the buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "tests/raster/guarded_image.h"
#include "velmoor/raster.h"

namespace {

using velmoor::test::GuardedImage;

constexpr uint32_t kInk = 0x00C0FFEE;

// Row y of the bounding square's rows spans cx - hw .. cx + hw, with
// hw = (int64) sqrt((double) (r * r - dy * dy)).
void PaintByTheRowRule(GuardedImage& image, int64_t x1, int64_t y1, int64_t diameter, uint32_t color) {
  const int64_t r = diameter / 2, cx = x1 + r, cy = y1 + r;
  for (int64_t y = std::max<int64_t>(y1, 0); y < std::min<int64_t>(y1 + diameter, image.height()); ++y) {
    const int64_t t = r * r - (y - cy) * (y - cy);
    if (t < 0) continue;
    const auto hw = static_cast<int64_t>(std::sqrt(static_cast<double>(t)));
    image.Paint(cx - hw, y, 2 * hw + 1, 1, color);
  }
}

// Passes when the export draws exactly the rule's rows; `partly` also asks
// that the disc covers some of the buffer but not all of it.
::testing::AssertionResult DrawsItsRows(int32_t w, int32_t h, int32_t x1, int32_t y1, int32_t diameter, uint32_t color,
                                        bool partly = false) {
  GuardedImage actual(w, h), expected(w, h);
  const VelmoorDrawCommand cmd{VELMOOR_DRAW_DISC, x1, y1, diameter, 0, color, 0};
  if (VelmoorRaster_RenderCommands(actual.data(), w, h, &cmd, 1, 0, 0) != VELMOOR_OK) return ::testing::AssertionFailure() << "refused";
  PaintByTheRowRule(expected, x1, y1, diameter, color & 0xFFFFFF);
  if (!actual.GuardsIntact()) return ::testing::AssertionFailure() << "wrote outside the buffer";
  if (actual.Pixels() != expected.Pixels()) return ::testing::AssertionFailure() << "pixels differ";
  if (partly && (actual.AllEqual(color & 0xFFFFFF) || actual.AllEqual(velmoor::test::kSentinel))) {
    return ::testing::AssertionFailure() << "the edge misses the buffer";
  }
  return ::testing::AssertionSuccess();
}

TEST(DiscClipping, EveryPositionAcrossEveryEdge) {
  constexpr int32_t kW = 20, kH = 14;
  // Short rows and long rows take different fillers; colour 0 a third.
  const int32_t diameters[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 21, 24, 31, 32, 33, 62, 63, 64, 65, 127, 128};
  for (int32_t d : diameters) {
    for (uint32_t color : {kInk, 0xFF000000u}) {
      if (color != kInk && d % 4 != 0) continue;
      for (int32_t y1 = -d - 1; y1 <= kH + 1; ++y1) {
        for (int32_t x1 = -d - 1; x1 <= kW + 1; ++x1) {
          ASSERT_TRUE(DrawsItsRows(kW, kH, x1, y1, d, color)) << "d=" << d << " at " << x1 << "," << y1 << " colour " << color;
        }
      }
    }
  }
}

TEST(DiscClipping, HugeDiscsWhoseEdgeCrossesTheBuffer) {
  constexpr int32_t kW = 64, kH = 48;
  // Around the radius where rows stop being stepped and take the root, and
  // the largest diameters.
  const int64_t diameters[] = {int64_t{1} << 20,       (int64_t{1} << 27) - 1, int64_t{1} << 27, (int64_t{1} << 27) + 1,
                               (int64_t{1} << 30) + 1, INT32_MAX - 1,          INT32_MAX};
  for (int64_t d : diameters) {
    const int64_t r = d / 2;
    const auto diagonal = static_cast<int64_t>(static_cast<double>(r) * 0.70710678);
    struct Place {
      const char* edge;
      int64_t x1, y1;
    };
    // Near the top and bottom the rows' ends move by thousands of columns per
    // row: put one row's end mid-buffer.
    const auto hwNearTop = static_cast<int64_t>(std::sqrt(static_cast<double>(r * r - (r - 27) * (r - 27))));
    const Place places[] = {
        {"top", 30 - hwNearTop - r, -3},
        {"bottom", 30 - hwNearTop - r, 50 - d},
        {"left", 20, kH / 2 - r},
        {"right", 40 - d, kH / 2 - r},
        {"upper left arc", 30 - (r - diagonal), 20 - (r - diagonal)},
        {"lower right arc", 30 - (r + diagonal), 20 - (r + diagonal)},
    };
    for (const Place& p : places) {
      if (p.x1 < INT32_MIN || p.y1 < INT32_MIN) continue;  // not reachable with 32-bit corners
      EXPECT_TRUE(DrawsItsRows(kW, kH, static_cast<int32_t>(p.x1), static_cast<int32_t>(p.y1), static_cast<int32_t>(d), kInk, true))
          << "d=" << d << " " << p.edge;
    }
  }
}

}  // namespace
