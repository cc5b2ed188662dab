/*
 * Checks the single-threaded command renderer pixel by pixel: refused arguments, size limits,
 * clearing, paint order, the exact shape of rectangles, discs and lines, clipping and extreme
 * coordinates. The small builders make commands, Render passes them to the export with the size of
 * a GuardedImage, and the tests compare the resulting pixels with literal values, a painted
 * expectation, a formula or a second rendering. Render clears to 0 unless told otherwise, so tests
 * about untouched pixels turn the clear off and look for the sentinel. The guards around the image
 * show writes outside it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/raster/guarded_image.h"
#include "tests/raster/render_refusals.h"
#include "velmoor/raster.h"

namespace {

using velmoor::test::GuardedImage;
using velmoor::test::kRenderRefusals;
using velmoor::test::kSentinel;
using velmoor::test::RenderRefusal;

constexpr uint32_t kWhite = 0xFFFFFF;

// A rectangle's width and height travel in the fields that hold a line's second point, x2 and y2.
VelmoorDrawCommand Rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color = kWhite) {
  return {VELMOOR_DRAW_RECT, x, y, w, h, color, 0};
}
// x and y are the top-left corner of the disc's square, not its centre; the diameter goes in x2.
VelmoorDrawCommand Disc(int32_t x, int32_t y, int32_t diameter, uint32_t color = kWhite) {
  return {VELMOOR_DRAW_DISC, x, y, diameter, 0, color, 0};
}
// Thickness comes before colour here but after it in the command, where it is the field named
// width.
VelmoorDrawCommand Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness, uint32_t color = kWhite) {
  return {VELMOOR_DRAW_LINE, x1, y1, x2, y2, color, thickness};
}

uint32_t Render(GuardedImage& image, const std::vector<VelmoorDrawCommand>& cmds, uint32_t background = 0, int32_t clear = 1) {
  return VelmoorRaster_RenderCommands(image.data(), image.width(), image.height(), cmds.data(), static_cast<int32_t>(cmds.size()),
                                      background, clear);
}

TEST(RenderCommands, RefusedArgumentsLeaveTheBufferUntouched) {
  const VelmoorDrawCommand cmd = Rect(0, 0, 4, 4);
  for (const RenderRefusal& c : kRenderRefusals) {
    GuardedImage image(4, 4);
    // The clear flag is set, so an intact sentinel also shows that the arguments are checked
    // before the clear.
    EXPECT_EQ(VelmoorRaster_RenderCommands(c.nullPixels ? nullptr : image.data(), c.width, c.height, c.nullCmds ? nullptr : &cmd, c.count,
                                           0x123456, 1),
              VELMOOR_INVALID_ARGUMENT)
        << c.what;
    EXPECT_TRUE(image.AllEqual(kSentinel)) << c.what;
  }
}

// The accepted side of the limits in the refusal table: 16384 against 16385, and 1,000,000
// commands against 1,000,001.
TEST(RenderCommands, AcceptsTheLargestSizesAndCount) {
  GuardedImage wide(16384, 1), tall(1, 16384);
  // Columns 16380 to 16389 are asked for and the buffer ends at 16383, so the last column is
  // reached by a clipped rectangle.
  EXPECT_EQ(Render(wide, {Rect(16380, 0, 10, 1, 7)}), VELMOOR_OK);
  EXPECT_EQ(wide.at(16383, 0), 7u);
  EXPECT_EQ(Render(tall, {Rect(0, 16383, 1, 1, 7)}), VELMOOR_OK);
  EXPECT_EQ(tall.at(0, 16383), 7u);

  // All but the last command are empty, so the one painted pixel proves that the whole list was
  // walked.
  std::vector<VelmoorDrawCommand> many(1000000, Rect(0, 0, 0, 0));
  many.back() = Rect(1, 1, 1, 1, 9);
  GuardedImage image(3, 3);
  EXPECT_EQ(Render(image, many), VELMOOR_OK);
  EXPECT_EQ(image.at(1, 1), 9u);
}

TEST(RenderCommands, EmptyListOnlyClears) {
  // A null list is refused even with a count of 0, so an empty list still needs a valid pointer.
  // This command would paint the whole buffer if it were drawn.
  const VelmoorDrawCommand unused = Rect(0, 0, 9, 9);
  GuardedImage cleared(5, 3), kept(5, 3);
  EXPECT_EQ(VelmoorRaster_RenderCommands(cleared.data(), 5, 3, &unused, 0, 0xFF00FF00u, 1), VELMOOR_OK);
  EXPECT_TRUE(cleared.AllEqual(0x00FF00u));
  EXPECT_EQ(VelmoorRaster_RenderCommands(kept.data(), 5, 3, &unused, 0, 0x00FF00u, 0), VELMOOR_OK);
  EXPECT_TRUE(kept.AllEqual(kSentinel));
}

TEST(RenderCommands, UnsupportedKindStopsTheListAndKeepsWhatWasDrawn) {
  for (int32_t badKind : {7, 0, -1, 4}) {
    for (int32_t clear : {0, 1}) {
      // The bad command sits in the middle. The first paints two pixels with 1, and the third
      // would put 3 in the next one, so that pixel shows whether drawing went on after the stop.
      std::vector<VelmoorDrawCommand> cmds = {Rect(0, 0, 2, 1, 1), Rect(0, 0, 4, 4, 2), Rect(2, 0, 1, 1, 3)};
      cmds[1].kind = badKind;
      GuardedImage image(4, 2);
      EXPECT_EQ(Render(image, cmds, 0x55, clear), VELMOOR_INVALID_ARGUMENT);
      const uint32_t rest = clear ? 0x55u : kSentinel;
      EXPECT_EQ(image.Pixels(), (std::vector<uint32_t>{1, 1, rest, rest, rest, rest, rest, rest})) << "kind " << badKind;
    }
  }
}

TEST(RenderCommands, LaterCommandsPaintOverEarlierOnes) {
  GuardedImage image(3, 1);
  // The disc of diameter 1 and the line of thickness 0 set one pixel each, so each later command
  // replaces exactly one pixel of the rectangle.
  EXPECT_EQ(Render(image, {Rect(0, 0, 3, 1, 1), Disc(1, 0, 1, 2), Line(2, 0, 2, 0, 0, 3)}), VELMOOR_OK);
  EXPECT_EQ(image.Pixels(), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(RenderCommands, ColoursLoseTheirTopByteAndKeepTheRest) {
  const uint32_t color = 0xFF123456u;
  // The line appears twice, slanted and as a single point. None of the four commands reaches (1,
  // 0), which therefore shows the background without its top byte.
  for (const VelmoorDrawCommand& cmd :
       {Rect(0, 0, 1, 1, color), Disc(0, 0, 1, color), Line(0, 0, 1, 1, 0, color), Line(0, 0, 0, 0, 1, color)}) {
    GuardedImage image(2, 2);
    EXPECT_EQ(Render(image, {cmd}, 0xAB000001u), VELMOOR_OK);
    EXPECT_EQ(image.at(0, 0), 0x123456u) << "kind " << cmd.kind;
    EXPECT_EQ(image.at(1, 0), 0x000001u) << "kind " << cmd.kind;
  }
}

// The pixels each command sets on a 24 x 24 buffer, as a union of rectangles.
struct Box {
  int32_t x, y, w, h;
};
// The boxes in expected may overlap, as the squares stamped along a thick line do; an empty list
// means nothing is drawn.
struct ShapeCase {
  std::string what;
  VelmoorDrawCommand cmd;
  std::vector<Box> expected;
};

TEST(RenderCommands, ShapesSetExactlyTheirPixels) {
  // A line stamps a square of side 2 * (thickness / 2) + 1 on its points. Thickness 2 from x 8 to
  // 2 on row 4 gives side 3, so columns 1 to 9 and rows 3 to 5. Slanted lines are listed in both
  // directions because swapping the ends must not change the pixels.
  const ShapeCase cases[] = {
      {"rect across the top-left corner", Rect(-5, -5, 10, 10), {{0, 0, 5, 5}}},
      {"rect of zero width", Rect(3, 3, 0, 5), {}},
      {"rect of negative height", Rect(3, 3, 5, -2), {}},
      {"disc d=0", Disc(10, 10, 0), {}},
      {"disc d=-3", Disc(10, 10, -3), {}},
      {"disc d=1", Disc(10, 10, 1), {{10, 10, 1, 1}}},
      {"disc d=2", Disc(10, 10, 2), {{11, 10, 1, 1}, {10, 11, 3, 1}}},
      {"disc d=3", Disc(10, 10, 3), {{11, 10, 1, 1}, {10, 11, 3, 1}, {11, 12, 1, 1}}},
      {"disc d=4", Disc(10, 10, 4), {{12, 10, 1, 1}, {11, 11, 3, 1}, {10, 12, 5, 1}, {11, 13, 3, 1}}},
      {"line (0,0)-(3,1)", Line(0, 0, 3, 1, 1), {{0, 0, 2, 1}, {2, 1, 2, 1}}},
      {"line (3,1)-(0,0)", Line(3, 1, 0, 0, 1), {{0, 0, 2, 1}, {2, 1, 2, 1}}},
      {"line (0,0)-(5,2)", Line(0, 0, 5, 2, 1), {{0, 0, 2, 1}, {2, 1, 2, 1}, {4, 2, 2, 1}}},
      {"line (5,2)-(0,0)", Line(5, 2, 0, 0, 1), {{0, 0, 2, 1}, {2, 1, 2, 1}, {4, 2, 2, 1}}},
      {"line at 45 degrees, thickness 3", Line(12, 2, 9, 5, 3), {{11, 1, 3, 3}, {10, 2, 3, 3}, {9, 3, 3, 3}, {8, 4, 3, 3}}},
      {"zero-length line, thickness 5", Line(5, 5, 5, 5, 5), {{3, 3, 5, 5}}},
      {"zero-length line, thickness 1", Line(5, 5, 5, 5, 1), {{5, 5, 1, 1}}},
      {"zero-length line, thickness 0", Line(5, 5, 5, 5, 0), {{5, 5, 1, 1}}},
      {"horizontal line right to left, thickness 2", Line(8, 4, 2, 4, 2), {{1, 3, 9, 3}}},
      {"vertical line, thickness 4", Line(4, 9, 4, 2, 4), {{2, 0, 5, 12}}},
      {"vertical line, negative thickness", Line(7, 1, 7, 3, -6), {{7, 1, 1, 3}}},
  };
  for (const ShapeCase& c : cases) {
    // The expected image starts at 0 to match the background Render clears to, so stray pixels
    // fail as well as missing ones.
    GuardedImage image(24, 24), expected(24, 24, 0);
    for (const Box& b : c.expected) expected.Paint(b.x, b.y, b.w, b.h, kWhite);
    ASSERT_EQ(Render(image, {c.cmd}), VELMOOR_OK) << c.what;
    EXPECT_EQ(image.Pixels(), expected.Pixels()) << c.what;
  }
}

TEST(RenderCommands, OddDiscsAreTheClosedDiscOfTheirSquareAndEvenOnesReachOnePixelRight) {
  for (int32_t d = 1; d <= 21; ++d) {
    // The largest disc ends at column 26 and row 23, inside the 40 x 30 buffer, so clipping plays
    // no part here.
    const int32_t x1 = 6, y1 = 3, r = d / 2, cx = x1 + r, cy = y1 + r;
    GuardedImage image(40, 30);
    ASSERT_EQ(Render(image, {Disc(x1, y1, d)}), VELMOOR_OK);
    for (int32_t y = 0; y < 30; ++y) {
      for (int32_t x = 0; x < 40; ++x) {
        const int32_t dx = x - cx, dy = y - cy;
        // Rows cover dy = -r .. r (odd) or -r .. r - 1 (even); each row spans |dx| <= hw.
        const bool inRows = dy >= -r && dy <= (d % 2 ? r : r - 1);
        // Points at distance r exactly belong to the disc. For d = 4, r is 2 and the centre row
        // runs from cx - 2 to cx + 2, five pixels; the row at dy = 2 is left out because d is
        // even.
        const bool inside = inRows && dx * dx + dy * dy <= r * r;
        EXPECT_EQ(image.at(x, y), inside ? kWhite : 0u) << "d=" << d << " at " << x << "," << y;
      }
    }
    if (d % 2 == 0) EXPECT_EQ(image.at(x1 + d, cy), kWhite) << "centre row of d=" << d;
  }
}

TEST(RenderCommands, ThicknessRoundsDownToAnOddSide) {
  struct Pair {
    int32_t thickness, sameAs;
  };
  // An even thickness draws like the next odd one, and negative values draw like the thinnest
  // line.
  for (const Pair p : {Pair{2, 3}, Pair{4, 5}, Pair{-1, 1}, Pair{INT32_MIN, 0}, Pair{6, 7}}) {
    // Two slanted lines and a vertical one; their thickness of 0 is overwritten below.
    for (const VelmoorDrawCommand& shape : {Line(3, 4, 17, 9, 0), Line(15, 2, 15, 12, 0), Line(9, 16, 2, 3, 0)}) {
      VelmoorDrawCommand a = shape, b = shape;
      a.width = p.thickness;
      b.width = p.sameAs;
      GuardedImage first(20, 20), second(20, 20);
      ASSERT_EQ(Render(first, {a}), VELMOOR_OK);
      ASSERT_EQ(Render(second, {b}), VELMOOR_OK);
      EXPECT_EQ(first.Pixels(), second.Pixels()) << p.thickness << " vs " << p.sameAs;
    }
  }
}

// Clipping changes nothing but what is cut off: a command drawn across an
// edge gives the same pixels as the same command drawn in a larger buffer,
// seen through a window of the original size.
TEST(RenderCommands, ClippingAtEveryEdgeOnlyCutsPixelsOff) {
  // The padding keeps the shifted shapes off the larger buffer's edges, except the line of
  // thickness 41: its squares reach 20 pixels out, so from 15 back to -5.
  constexpr int32_t kW = 16, kH = 12, kPad = 20;
  const VelmoorDrawCommand cases[] = {
      Rect(-3, 4, 6, 3),     Rect(13, 2, 9, 4),     Rect(5, -7, 3, 9),     Rect(4, 10, 5, 5),     Rect(-4, -4, 30, 30),
      Disc(-4, 3, 9),        Disc(11, 2, 8),        Disc(6, -5, 11),       Disc(3, 8, 10),        Disc(-6, -6, 31),
      Line(-3, 5, 4, 7, 5),  Line(12, 1, 19, 9, 3), Line(3, -4, 9, 2, 7),  Line(8, 9, 2, 15, 2),  Line(-5, -5, 20, 16, 41),
      Line(-2, 3, -2, 8, 5), Line(17, 3, 17, 8, 5), Line(4, -1, 9, -1, 3), Line(4, 12, 9, 12, 3),
  };
  for (const VelmoorDrawCommand& cmd : cases) {
    VelmoorDrawCommand moved = cmd;
    moved.x1 += kPad;
    moved.y1 += kPad;
    // Only a line has a second point to shift. In the other kinds these fields hold sizes, and
    // adding the padding would enlarge the shape.
    if (cmd.kind == VELMOOR_DRAW_LINE) {
      moved.x2 += kPad;
      moved.y2 += kPad;
    }
    GuardedImage image(kW, kH), large(kW + 2 * kPad, kH + 2 * kPad);
    ASSERT_EQ(Render(image, {cmd}), VELMOOR_OK);
    ASSERT_EQ(Render(large, {moved}), VELMOOR_OK);
    bool same = true;
    for (int32_t y = 0; y < kH; ++y) {
      for (int32_t x = 0; x < kW; ++x) same = same && image.at(x, y) == large.at(x + kPad, y + kPad);
    }
    EXPECT_TRUE(same) << "kind " << cmd.kind << " at " << cmd.x1 << "," << cmd.y1;
    EXPECT_TRUE(image.GuardsIntact()) << "kind " << cmd.kind << " at " << cmd.x1 << "," << cmd.y1;
  }
}

// Sums of such values leave the 32-bit range; what they draw is not
// defined, but each call must finish and write nothing outside the buffer.
TEST(RenderCommands, ExtremeCoordinatesFinishAndStayInside) {
  const int32_t lo = INT32_MIN, hi = INT32_MAX;
  // The disc at -92681 has radius 92681 and its centre at (0, 0), so it covers the buffer while
  // its squared radius, 8,589,767,761, is beyond 32 bits. Others put the sum of position and size,
  // or the distance between two ends, out of range.
  const VelmoorDrawCommand cases[] = {
      Rect(hi, hi, hi, hi),
      Rect(lo, lo, hi, hi),
      Rect(-10, -10, hi, hi),
      Rect(hi - 5, 0, hi, 3),
      Rect(lo, 0, lo, 3),
      Disc(lo, lo, hi),
      Disc(-1000000000, -1000000000, hi),
      Disc(hi, hi, hi),
      Disc(-92681, -92681, 185363),
      Disc(5, lo, hi),
      Line(lo, lo, hi, hi, 1),
      Line(hi, lo, lo, hi, 7),
      Line(lo, 3, hi, 4, 0),
      Line(3, hi, 4, lo, 5),
      Line(lo, lo, hi, hi, hi),
      Line(lo, 0, hi, 0, hi),
      Line(0, lo, 0, hi, lo),
      Line(lo, hi, lo + 1, lo, 3),
      Line(hi, hi, hi, hi, hi),
      Line(-500000000, -400000000, 500000000, 600000000, 1),
  };
  for (const VelmoorDrawCommand& cmd : cases) {
    GuardedImage image(64, 48);
    // No clear, so pixels the command does not reach keep the sentinel.
    ASSERT_EQ(Render(image, {cmd}, 0, 0), VELMOOR_OK);
    EXPECT_TRUE(image.GuardsIntact()) << "kind " << cmd.kind << " (" << cmd.x1 << "," << cmd.y1 << "," << cmd.x2 << "," << cmd.y2 << ")";
    // Which pixels are painted is left open; a pixel may only be untouched or hold the command's
    // colour.
    for (uint32_t p : image.Pixels()) ASSERT_TRUE(p == kSentinel || p == kWhite);
  }
}

}  // namespace
