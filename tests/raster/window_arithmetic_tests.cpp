// The portable arithmetic of the window: layout, surface mapping, cursor lock
// geometry and the pacing gates.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "raster/window/cursor_lock.h"
#include "raster/window/layout.h"
#include "raster/window/pacing.h"
#include "raster/window/surface_mapping.h"

namespace velmoor {

// Found by argument-dependent lookup, so it lives beside DestinationRect.
std::ostream& operator<<(std::ostream& out, const DestinationRect& r) {
  // Prints the size before the position, while the braces in the tables below give x and y first:
  // {167, 0, 666, 500} prints as 666x500 at (167, 0).
  return out << r.width << "x" << r.height << " at (" << r.x << ", " << r.y << ")";
}

namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

TEST(FitImage, LetterboxesAtAnyScaleAndCentres) {
  struct Case {
    int32_t width, height, clientWidth, clientHeight;
    DestinationRect expected;
  };
  // The smaller of the two scales wins and sizes are truncated: 320 x 240 in 1000 x 500 could grow
  // by 3.125 or 2.083, so the width is 320 * 500 / 240 = 666 and the left bar (1000 - 666) / 2 =
  // 167.
  const Case cases[] = {
      {320, 240, 1000, 500, {167, 0, 666, 500}},  // scale 500/240, bars left and right
      {640, 480, 320, 200, {27, 0, 266, 200}},    // shrinks
      {320, 240, 801, 600, {0, 0, 800, 600}},     // the spare column is at the right
      {640, 360, 1280, 720, {0, 0, 1280, 720}},
      {320, 240, 320, 240, {0, 0, 320, 240}},
      {320, 240, 320, 300, {0, 30, 320, 240}},  // bars above and below
      {1000, 1, 10, 10, {0, 4, 10, 1}},         // a dimension below one pixel is one pixel
      {1, 1, kMax32, kMax32, {0, 0, kMax32, kMax32}},
      {kMax32, 1, 1, 1, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitImage(c.width, c.height, c.clientWidth, c.clientHeight), c.expected)
        << c.width << "x" << c.height << " in " << c.clientWidth << "x" << c.clientHeight;
  }
}

TEST(FitImage, UnusableSizesGiveTheIdentityLayout) {
  // The image size comes back as given, even when it is zero or negative, so a caller cannot count
  // on a positive rectangle from unusable input.
  struct Case {
    int32_t width, height, clientWidth, clientHeight;
  };
  const Case cases[] = {{320, 240, 0, 0},    {320, 240, 0, 500},   {320, 240, 1000, 0},        {320, 240, -4, 500},
                        {0, 240, 1000, 500}, {320, -1, 1000, 500}, {kMin32, kMin32, 1000, 500}};
  for (const Case& c : cases) {
    EXPECT_EQ(FitImage(c.width, c.height, c.clientWidth, c.clientHeight), (DestinationRect{0, 0, c.width, c.height}))
        << c.width << "x" << c.height << " in " << c.clientWidth << "x" << c.clientHeight;
  }
}

TEST(FitImage, StaysInsideTheClientAreaForExtremeSizes) {
  const int32_t sizes[] = {1, 2, 3, 7, 97, 16384, 16385, 1 << 30, kMax32 - 1, kMax32};
  for (int32_t w : sizes) {
    for (int32_t h : sizes) {
      for (int32_t cw : sizes) {
        // The client height is picked from the other two sizes instead of a fourth loop, which
        // keeps this at 1000 cases. The sum is unsigned because two sizes of kMax32 would overflow
        // int32_t: 4294967294 % 10 = 4 picks 97.
        const int32_t ch = sizes[(static_cast<uint32_t>(w) + static_cast<uint32_t>(cw)) % std::size(sizes)];
        const DestinationRect r = FitImage(w, h, cw, ch);
        // The far edges are added in 64 bits, so that a rectangle reaching past kMax32 fails the
        // check instead of overflowing it.
        ASSERT_TRUE(r.width >= 1 && r.height >= 1 && r.x >= 0 && r.y >= 0 && int64_t{r.x} + r.width <= cw && int64_t{r.y} + r.height <= ch)
            << w << "x" << h << " in " << cw << "x" << ch << ": " << r;
        // One dimension fills the client area, give or take a rounding pixel.
        ASSERT_TRUE(cw - r.width <= 1 || ch - r.height <= 1) << w << "x" << h << " in " << cw << "x" << ch << ": " << r;
      }
    }
  }
}

TEST(MapClientToSurface, MapsThroughTheDestinationAndClampsToTheSurface) {
  struct Case {
    int32_t client, destOrigin, destExtent, surfaceExtent, expected;
  };
  // The offset into the destination is scaled to the surface, truncated, then clamped: client 500
  // gives (500 - 167) / 666 * 320 = 160, while 900 gives 352 and is clamped to 319.
  const Case cases[] = {
      // A 320 x 240 surface shown at 666 x 500 from (167, 0).
      {167, 167, 666, 320, 0},
      {832, 167, 666, 320, 319},
      {499, 0, 500, 240, 239},
      {166, 167, 666, 320, 0},
      {-30000, 167, 666, 320, 0},
      {900, 167, 666, 320, 319},
      {500, 167, 666, 320, 160},
      // The quotient before the product: 15 / 22 * 22 = 14.999999999999998.
      {15, 0, 22, 22, 14},
      // Without a usable layout the client value is returned unchanged.
      {-7, 0, 22, 0, -7},
      {123, 5, 0, 22, 123},
      {45, 5, -3, 22, 45},
      // Offsets beyond the 32-bit range.
      {kMin32, kMax32, 1, 100, 0},
      {kMax32, kMin32, 1, 100, 99},
      {kMax32, 0, 1, kMax32, kMax32 - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapClientToSurface(c.client, c.destOrigin, c.destExtent, c.surfaceExtent), c.expected)
        << "client " << c.client << " dest " << c.destOrigin << "+" << c.destExtent << " surface " << c.surfaceExtent;
  }
}

// Dividing before multiplying can land just below a whole number, which truncation then lowers by
// one. The count pins that order of operations: multiplying first would be exact here and give 0.
TEST(MapClientToSurface, UnscaledEightHundredColumnsPut37OneLower) {
  int lower = 0;
  for (int32_t x = 0; x < 800; ++x) {
    const int32_t column = MapClientToSurface(x, 0, 800, 800);
    ASSERT_TRUE(column == x || column == x - 1) << x;
    lower += column == x - 1;
  }
  EXPECT_EQ(lower, 37);
}

TEST(RecenterMargin, PullsBackWithin48PixelsOfEveryEdge) {
  const DestinationRect dest{167, 0, 666, 500};
  struct Case {
    int32_t x, y;
    bool within;
  };
  // A distance of exactly 48 counts as within. On the left 215 - 167 = 48 is in and 216 is out;
  // the right edge is 167 + 666 = 833, so 785 is in and 784 is out. Points outside the image count
  // as within too.
  const Case cases[] = {{500, 250, false}, {215, 250, true}, {216, 250, false}, {785, 250, true}, {784, 250, false}, {500, 48, true},
                        {500, 49, false},  {500, 452, true}, {500, 451, false}, {-5, -5, true},   {2000, 250, true}};
  for (const Case& c : cases) EXPECT_EQ(IsWithinRecenterMargin(c.x, c.y, dest), c.within) << c.x << ", " << c.y;
  EXPECT_TRUE(IsWithinRecenterMargin(kMax32, kMin32, {kMax32, kMax32, kMax32, kMax32}));
}

TEST(RecenterMargin, ImagesOf97PixelsOrLessRecentreEverywhere) {
  // At 97 pixels the two margins meet: x up to 48 is near the left edge and x from 97 - 48 = 49 is
  // near the right. The other coordinate stays at 500 of 1000, far from its own edges, so only the
  // narrow side can decide.
  for (int32_t extent : {97, 50, 1, 0}) {
    for (int32_t x = -10; x <= 110; ++x) EXPECT_TRUE(IsWithinRecenterMargin(x, 500, {0, 0, extent, 1000})) << extent << " wide, x " << x;
    for (int32_t y = -10; y <= 110; ++y) EXPECT_TRUE(IsWithinRecenterMargin(500, y, {0, 0, 1000, extent})) << extent << " high, y " << y;
  }
  // One pixel more leaves a single free column: 98 - 48 = 50 starts the right margin, so 49 is in
  // neither.
  EXPECT_FALSE(IsWithinRecenterMargin(49, 500, {0, 0, 98, 1000}));
}

TEST(RecenterPoint, IsTheCentreOfTheDestination) {
  struct Case {
    DestinationRect dest;
    int32_t x, y;
  };
  // Half the extent is truncated and added to the origin: 20 + 3 / 2 = 21. A negative extent adds
  // nothing, and a sum past the 32-bit range stops at kMax32.
  const Case cases[] = {{{167, 0, 666, 500}, 500, 250}, {{0, 0, 0, 0}, 0, 0},   {{10, 20, 1, 3}, 10, 21},
                        {{0, 0, 97, 96}, 48, 48},       {{5, 5, -8, -8}, 5, 5}, {{kMax32, 0, kMax32, 1}, kMax32, 0}};
  for (const Case& c : cases) {
    const ClientPoint p = RecenterPoint(c.dest);
    EXPECT_EQ(p.x, c.x) << c.dest;
    EXPECT_EQ(p.y, c.y) << c.dest;
  }
}

TEST(AccumulateDelta, AddsTheMotionAndSaturates) {
  struct Case {
    int32_t sum, from, to, expected;
  };
  // The result is sum + (to - from), so 5 + (10 - 20) = -5. The difference alone can exceed 32
  // bits, as from kMin32 to kMax32, and must be clamped rather than wrapped, or a large motion
  // would change direction.
  const Case cases[] = {{0, 10, 20, 10},
                        {5, 20, 10, -5},
                        {kMax32, 0, 1, kMax32},
                        {kMin32, 0, -1, kMin32},
                        {0, kMin32, kMax32, kMax32},
                        {0, kMax32, kMin32, kMin32}};
  for (const Case& c : cases) EXPECT_EQ(AccumulateDelta(c.sum, c.from, c.to), c.expected) << c.sum << " + " << c.to << " - " << c.from;
}

TEST(Pacing, IntervalsAreTruncatedFractionsOfTheFrequency) {
  // 10'000'000 / 240 = 41'666.67 is cut to 41'666. A frequency below the divisor, such as 239,
  // gives 0, an interval with which the gate below never holds.
  EXPECT_EQ(CopyInterval(10'000'000), 41'666);
  EXPECT_EQ(DrainInterval(10'000'000), 10'000);
  EXPECT_EQ(CopyInterval(239), 0);
  EXPECT_EQ(DrainInterval(0), 0);
}

TEST(Pacing, GateHoldsOnlyWithinTheIntervalOfAnEarlierAction) {
  struct Case {
    int64_t now, last, frequency, interval;
    bool holds;
  };
  // The gate holds while now - last is less than the interval, so a counter that went back by 1000
  // gives -1000 and still holds. In the last row the wrapped difference is 41'667, just past the
  // interval, so wrapping alone does not make the gate hold.
  const Case cases[] = {
      {1'000'000, 990'000, 10'000'000, 41'666, true},
      {1'041'666, 1'000'000, 10'000'000, 41'666, false},  // exactly one interval later
      {1'041'665, 1'000'000, 10'000'000, 41'666, true},
      {1'000'000, 0, 10'000'000, 41'666, false},  // nothing done yet
      {1'000'000, 999'999, 0, 41'666, false},     // no frequency since the last reset
      {1'000'000, 999'999, -5, 41'666, false},
      {1'000'000, 999'999, 239, 0, false},             // an interval of 0 never holds
      {999'000, 1'000'000, 10'000'000, 41'666, true},  // a counter going back reads as recent
      // The difference is taken modulo 2^64: -1 and +1 here, no overflow.
      {kMax64, kMin64, 10'000'000, 41'666, true},
      {kMin64, kMax64, 10'000'000, 41'666, true},
      {kMin64, kMax64 - 41'666, 10'000'000, 41'666, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PacingGateHolds(c.now, c.last, c.frequency, c.interval), c.holds)
        << c.now << " after " << c.last << ", interval " << c.interval;
  }
}

}  // namespace
}  // namespace velmoor
