// The line renderer enters the error-term walk near the buffer instead of
// walking from the first endpoint. These tests hold it to the pixels of the
// plain walk over every point.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "tests/raster/guarded_image.h"
#include "velmoor/raster.h"

namespace {

using velmoor::test::GuardedImage;

constexpr uint32_t kInk = 0x00C0FFEE;

int64_t Radius(int32_t thickness) { return thickness > 0 ? thickness / 2 : 0; }

// The walk exactly as the renderer's rules state it: every point from the
// first endpoint to the second, each stamping a square of side 2 * rad + 1.
// Axis-parallel lines and single points take the same walk here, which
// also holds the renderer's rectangle shortcuts to it.
void ReferenceWalk(GuardedImage& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness) {
  const int64_t adx = std::abs(int64_t{x2} - x1), ady = std::abs(int64_t{y2} - y1);
  const int64_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const int64_t rad = Radius(thickness);
  int64_t x = x1, y = y1, e = 2 * (adx - ady);
  for (;;) {
    image.Paint(x - rad, y - rad, 2 * rad + 1, 2 * rad + 1, kInk);
    if (x == x2 && y == y2) break;
    const int64_t e0 = e;
    if (e0 >= -ady) {
      e -= 2 * ady;
      x += sx;
    }
    if (e0 <= adx) {
      e += 2 * adx;
      y += sy;
    }
  }
}

GuardedImage Rendered(int32_t w, int32_t h, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness) {
  GuardedImage image(w, h, 0);
  const VelmoorDrawCommand cmd{VELMOOR_DRAW_LINE, x1, y1, x2, y2, kInk, thickness};
  EXPECT_EQ(VelmoorRaster_RenderCommands(image.data(), w, h, &cmd, 1, 0, 0), VELMOOR_OK);
  EXPECT_TRUE(image.GuardsIntact());
  return image;
}

// Integers from the raw engine, so every platform draws the same lines.
class Dice {
 public:
  explicit Dice(uint32_t seed) : engine_(seed) {}
  int32_t Between(int32_t lo, int32_t hi) {
    return static_cast<int32_t>(lo + static_cast<int64_t>(engine_() % (static_cast<uint64_t>(hi - lo) + 1)));
  }

 private:
  std::mt19937 engine_;
};

TEST(LineWalk, MatchesTheFullWalkForLinesFarOffTheBuffer) {
  // Odd and even buffer sizes; endpoints up to `reach` outside the buffer;
  // thin and thick stamps, both stamping paths of the renderer.
  struct Scale {
    int32_t w, h, reach, lines, maxThickness;
  };
  const Scale scales[] = {{37, 23, 60, 3000, 7}, {40, 31, 2000, 1500, 7}, {33, 20, 150, 400, 60}, {25, 25, 20000, 60, 41}};
  Dice dice(20240607);
  for (const Scale& s : scales) {
    for (int n = 0; n < s.lines; ++n) {
      int32_t x1 = dice.Between(-s.reach, s.w + s.reach), y1 = dice.Between(-s.reach, s.h + s.reach);
      int32_t x2 = dice.Between(-s.reach, s.w + s.reach), y2 = dice.Between(-s.reach, s.h + s.reach);
      // Make axis-parallel, 45-degree and nearly flat lines common.
      switch (dice.Between(0, 7)) {
        case 0:
          x2 = x1;
          break;
        case 1:
          y2 = y1;
          break;
        case 2:
          y2 = y1 + (x2 - x1) * (dice.Between(0, 1) ? 1 : -1);
          break;
        case 3:
          y2 = y1 + dice.Between(-2, 2);
          break;
        default:
          break;
      }
      const int32_t thickness = dice.Between(-1, s.maxThickness);
      for (bool reversed : {false, true}) {
        const int32_t ax = reversed ? x2 : x1, ay = reversed ? y2 : y1, bx = reversed ? x1 : x2, by = reversed ? y1 : y2;
        GuardedImage expected(s.w, s.h, 0);
        ReferenceWalk(expected, ax, ay, bx, by, thickness);
        const GuardedImage actual = Rendered(s.w, s.h, ax, ay, bx, by, thickness);
        ASSERT_EQ(actual.Pixels(), expected.Pixels())
            << "(" << ax << "," << ay << ")-(" << bx << "," << by << ") thickness " << thickness << " on " << s.w << "x" << s.h;
      }
    }
  }
}

TEST(LineWalk, EveryLineBetweenPointsNearASmallBuffer) {
  // The one-pixel walk is clipped once and then writes without a test: a
  // stretch one point too long writes into a neighbouring row or past the
  // buffer. Every pair of endpoints within 3 pixels of a 7 x 5 buffer gives
  // every way a line can enter and leave it: through each edge and corner,
  // along an edge, starting or ending on the border.
  constexpr int32_t kW = 7, kH = 5, kMargin = 3;
  for (int32_t thickness : {1, 3}) {
    for (int32_t y1 = -kMargin; y1 < kH + kMargin; ++y1) {
      for (int32_t x1 = -kMargin; x1 < kW + kMargin; ++x1) {
        for (int32_t y2 = -kMargin; y2 < kH + kMargin; ++y2) {
          for (int32_t x2 = -kMargin; x2 < kW + kMargin; ++x2) {
            GuardedImage expected(kW, kH, 0);
            ReferenceWalk(expected, x1, y1, x2, y2, thickness);
            ASSERT_EQ(Rendered(kW, kH, x1, y1, x2, y2, thickness).Pixels(), expected.Pixels())
                << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") thickness " << thickness;
          }
        }
      }
    }
  }
}

// Point k of the walk along its major axis has minor offset
// floor((minor * k + floor(major / 2)) / major). The test above checks the
// renderer against the walk itself; this form reaches lines far too long
// to walk, whose deltas need every one of the 64 bits.
void ReferenceByFormula(GuardedImage& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness) {
  const uint64_t adx = static_cast<uint64_t>(std::abs(int64_t{x2} - x1)), ady = static_cast<uint64_t>(std::abs(int64_t{y2} - y1));
  const int64_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool xMajor = adx >= ady;
  const uint64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  const int64_t rad = Radius(thickness);
  const int64_t extent = xMajor ? image.width() : image.height();
  const int64_t start = xMajor ? x1 : y1, step = xMajor ? sx : sy;
  for (int64_t p = -rad; p < extent + rad; ++p) {
    const int64_t k = (p - start) * step;
    if (k < 0 || static_cast<uint64_t>(k) > major) continue;
    const auto m = static_cast<int64_t>((minor * static_cast<uint64_t>(k) + major / 2) / major);
    const int64_t x = xMajor ? p : x1 + sx * m, y = xMajor ? y1 + sy * m : p;
    image.Paint(x - rad, y - rad, 2 * rad + 1, 2 * rad + 1, kInk);
  }
}

TEST(LineWalk, LinesAcrossTheWholeCoordinateRangeMatchTheClosedForm) {
  const int32_t lo = INT32_MIN, hi = INT32_MAX;
  struct Case {
    int32_t x1, y1, x2, y2;
  };
  const Case cases[] = {
      {lo, lo, hi, hi},
      {hi, hi, lo, lo},
      {lo, hi, hi, lo},
      {lo, -3, hi, 40},
      {hi, 40, lo, -3},
      {-7, lo, 30, hi},
      {30, hi, -7, lo},
      {lo, lo + 1, hi, hi - 2},
      {lo, 1000, hi, -1000},
      {-1000000000, -1, 1000000001, 45},
      {lo + 12345, lo, hi - 999, hi},
      {25, lo, 26, hi},
  };
  for (const Case& c : cases) {
    for (int32_t thickness : {0, 1, 5, 7, 40}) {
      GuardedImage expected(50, 40, 0);
      ReferenceByFormula(expected, c.x1, c.y1, c.x2, c.y2, thickness);
      const GuardedImage actual = Rendered(50, 40, c.x1, c.y1, c.x2, c.y2, thickness);
      EXPECT_EQ(actual.Pixels(), expected.Pixels())
          << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") thickness " << thickness;
    }
  }
}

TEST(LineWalk, ThicknessFarBeyondTheBufferFillsItWhereTheLineCrosses) {
  const GuardedImage crossing = Rendered(30, 20, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX);
  EXPECT_TRUE(crossing.AllEqual(kInk));
  // Passing 10^9 pixels beyond the corner: even 2^30 of radius does not reach.
  const GuardedImage missing = Rendered(30, 20, 0, 2000000000, 2000000000, 0, 1000000000);
  EXPECT_TRUE(missing.AllEqual(0));
}

}  // namespace
