// The disc's half-widths are stepped from row to row instead of taken by a
// root per row; they must be exactly the rows of the root rule,
// hw = (int64) sqrt((double) (r * r - dy * dy)), for every radius the steps
// serve and wherever clipping starts the walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "raster/cpu/disc_rows.h"

namespace {

using velmoor::raster::ForEachDiscRow;
using velmoor::raster::kIncrementalDiscRadius;

int64_t HalfWidthByTheRule(int64_t r, int64_t dy) { return static_cast<int64_t>(std::sqrt(static_cast<double>(r * r - dy * dy))); }

// Walks rows dyFirst .. dyLast and counts the rows whose half-width differs
// from the rule, and rows visited out of order.
int64_t WrongRows(int64_t r, int64_t dyFirst, int64_t dyLast) {
  int64_t wrong = 0, expectedDy = dyFirst;
  ForEachDiscRow(r, dyFirst, dyLast, [&](int64_t dy, int64_t hw) {
    wrong += dy != expectedDy || hw != HalfWidthByTheRule(r, dy);
    ++expectedDy;
  });
  return wrong + (expectedDy != dyLast + 1);
}

TEST(DiscRows, EveryRowOfEveryRadiusUpTo8192) {
  // A walk from the top row takes every step from every row; its value at a
  // row depends only on the value it arrived with, so these walks hold any
  // walk that starts from the rule's value at a clipped first row.
  for (int64_t r = 0; r <= 8192; ++r) ASSERT_EQ(WrongRows(r, -r, r), 0) << "r=" << r;
}

TEST(DiscRows, EveryClippedStartOfSmallRadii) {
  // Every first and last row, so each clipping of the top and bottom.
  for (int64_t r = 0; r <= 96; ++r) {
    for (int64_t first = -r; first <= r; ++first) {
      for (int64_t last = first; last <= r; ++last)
        ASSERT_EQ(WrongRows(r, first, last), 0) << "r=" << r << " rows " << first << ".." << last;
    }
  }
}

TEST(DiscRows, TheLargestRadiiTheStepsServe) {
  // Near 2^26 the squares approach 2^52, where a double stops rooting
  // integers exactly; every row of the largest stepped radius still matches.
  const int64_t largest = kIncrementalDiscRadius - 1;
  EXPECT_EQ(WrongRows(largest, -largest, largest), 0);
  for (int64_t r : {largest - 1, largest / 2 + 7, int64_t{46341}, int64_t{92681}}) {
    for (int64_t first : {-r, -r + 1, -r / 2, int64_t{-3}, int64_t{0}, r / 3, r - 2}) {
      EXPECT_EQ(WrongRows(r, first, std::min(first + 20000, r)), 0) << "r=" << r << " from " << first;
    }
  }
}

}  // namespace
