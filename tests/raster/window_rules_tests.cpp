// Rules of the window code with no window: the scaling rule against the
// source pixels GDI's StretchBlt picks in COLORONCOLOR mode under Wine, the
// window title's text conversions, and the pacing gates on a driven clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "raster/window/nearest_scale.h"
#include "raster/window/title_text.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

std::vector<int32_t> Map(int32_t source, int32_t dest, ScaleAxis axis) {
  std::vector<int32_t> map(static_cast<size_t>(dest));
  FillSourceMap(map.data(), dest, source, axis);
  return map;
}

// Measured from StretchBlt under Wine, one row or one column at a time.
TEST(NearestScale, PicksTheSourcePixelsStretchBltPicks) {
  struct Case {
    int32_t source, dest;
    ScaleAxis axis;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {10, 23, ScaleAxis::kColumns, {0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9}},
      {3, 7, ScaleAxis::kRows, {0, 0, 1, 1, 1, 2, 2}},
      {5, 17, ScaleAxis::kColumns, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4}},
      {23, 10, ScaleAxis::kColumns, {1, 4, 6, 8, 11, 13, 15, 17, 20, 22}},
      {17, 5, ScaleAxis::kColumns, {2, 6, 9, 13, 16}},
      {7, 3, ScaleAxis::kColumns, {1, 4, 6}},
      {3, 2, ScaleAxis::kColumns, {1, 2}},
      {2, 1, ScaleAxis::kColumns, {0}},
      {40, 1, ScaleAxis::kColumns, {38}},
      {1, 1, ScaleAxis::kColumns, {0}},
      {50, 17, ScaleAxis::kRows, {0, 3, 6, 9, 12, 15, 18, 21, 24, 26, 29, 32, 35, 38, 41, 44, 47}},
      {40, 1, ScaleAxis::kRows, {0}},
      {5, 5, ScaleAxis::kRows, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Map(c.source, c.dest, c.axis), c.expected)
        << c.source << " -> " << c.dest << (c.axis == ScaleAxis::kRows ? " rows" : " columns");
  }
  // Every index stays inside the source, for extents up to the largest window.
  for (const auto axis : {ScaleAxis::kColumns, ScaleAxis::kRows})
    for (const int32_t source : {1, 2, 639, 16384, 1 << 30})
      for (const int32_t dest : {1, 2, 1280, 32767})
        for (const int32_t d : {0, dest / 2, dest - 1}) {
          const int32_t s = NearestSourceIndex(d, source, dest, axis);
          EXPECT_TRUE(s >= 0 && s < source) << source << " -> " << dest << " at " << d;
        }
}

TEST(NearestScale, ScaleRowsRepeatsRowsAndColumns) {
  const uint32_t source[] = {1, 2, 3, 4, 5, 6};  // 3 x 2
  const auto columns = Map(3, 5, ScaleAxis::kColumns);
  const auto rows = Map(2, 3, ScaleAxis::kRows);
  std::vector<uint32_t> dest(5 * 3 + 1, 0xFFFFFFFFu);
  ScaleRows(source, 3, dest.data(), 5, 5, columns.data(), rows.data(), 0, 3);
  EXPECT_EQ(dest, (std::vector<uint32_t>{1, 1, 2, 3, 3, 1, 1, 2, 3, 3, 4, 4, 5, 6, 6, 0xFFFFFFFFu}));
}

// The whole-factor paths against the column map, for source widths around
// the vector width and bands that start and end on either row of a pair.
TEST(NearestScale, WholeFactorPathsMatchTheColumnMap) {
  for (const int32_t factor : {2, 3})
    for (const int32_t sourceWidth : {1, 3, 4, 5, 7, 8, 9, 13})
      for (const int32_t sourceHeight : {1, 2, 3, 5}) {
        const int32_t destWidth = sourceWidth * factor;
        const int32_t destHeight = sourceHeight * factor;
        std::vector<uint32_t> source(static_cast<size_t>(sourceWidth) * sourceHeight);
        for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint32_t>(i) * 2654435761u;
        const auto columns = Map(sourceWidth, destWidth, ScaleAxis::kColumns);
        const auto rows = Map(sourceHeight, destHeight, ScaleAxis::kRows);
        ASSERT_EQ(WholeColumnFactor(columns.data(), destWidth), factor);
        // One pixel of padding after each row must stay untouched.
        const size_t stride = static_cast<size_t>(destWidth) + 1;
        std::vector<uint32_t> expected(stride * destHeight, 0xFFFFFFFFu);
        ScaleRows(source.data(), sourceWidth, expected.data(), stride, destWidth, columns.data(), rows.data(), 0, destHeight);
        for (const int32_t bandRows : {1, 2, 3, destHeight}) {
          std::vector<uint32_t> dest(expected.size(), 0xFFFFFFFFu);
          for (int32_t top = 0; top < destHeight; top += bandRows)
            ScaleRows(source.data(), sourceWidth, dest.data(), stride, destWidth, columns.data(), rows.data(), top,
                      std::min(destHeight, top + bandRows), factor);
          EXPECT_EQ(dest, expected) << "factor " << factor << ", " << sourceWidth << " x " << sourceHeight << " in bands of " << bandRows;
        }
      }
}

const VelmoorChar16* Text(const char16_t* text) { return reinterpret_cast<const VelmoorChar16*>(text); }

TEST(TitleText, ConvertsUtf16ForTheWindowSystem) {
  EXPECT_EQ(TitleAsUtf8(Text(u"Velmoor App")), "Velmoor App");
  EXPECT_EQ(TitleAsUtf8(Text(u"\u00e9\u2603\U0001F600")), "\xC3\xA9\xE2\x98\x83\xF0\x9F\x98\x80");
  const char16_t unpaired[] = {u'a', 0xD800, u'b', 0xDC00, 0xD83D, 0};
  EXPECT_EQ(TitleAsUtf8(Text(unpaired)),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(TitleAsLatin1(Text(u"Caf\u00e9 \u2603")), "Caf\xe9 ?");
}

}  // namespace
}  // namespace velmoor::test
