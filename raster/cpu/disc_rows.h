// The rows of a disc command. Row dy of a disc of radius r (|dy| <= r)
// spans cx - hw .. cx + hw, where hw is the square root of r * r - dy * dy
// taken in double precision and truncated.
//
// Below kIncrementalDiscRadius that root is exact: t = r * r - dy * dy is
// below 2^52, so the double holds t exactly, and the correctly rounded root
// of an integer t with n * n <= t < (n + 1) * (n + 1) stays below n + 1
// while n + 1 < 2^26. So hw is the integer square root of t, and from one
// row to the next it moves monotonically, up until the centre row and down
// after it: a comparison or two per row find it instead of a root.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmoor::raster {

inline constexpr int64_t kIncrementalDiscRadius = int64_t{1} << 26;

// The half-width of row dy by the root itself (rr = r * r, |dy| <= r).
inline int64_t DiscHalfWidthByRoot(int64_t rr, int64_t dy) { return static_cast<int64_t>(std::sqrt(static_cast<double>(rr - dy * dy))); }

// Near the top and bottom of a large disc one row can move the half-width
// by thousands; past this many single steps the root is cheaper.
inline constexpr int kMaxHalfWidthSteps = 4;

// Calls row(dy, hw) for dy = dyFirst .. dyLast (-r <= dyFirst <= dyLast <= r)
// of a disc whose radius r is below kIncrementalDiscRadius.
template <typename Row>
void ForEachDiscRow(int64_t r, int64_t dyFirst, int64_t dyLast, Row row) {
  const int64_t rr = r * r;
  int64_t hw = DiscHalfWidthByRoot(rr, dyFirst);
  int64_t dy = dyFirst;
  // Down to the centre row the half-width grows ...
  for (; dy <= std::min<int64_t>(dyLast, 0); ++dy) {
    const int64_t t = rr - dy * dy;
    for (int steps = 0; (hw + 1) * (hw + 1) <= t; ++hw) {
      if (++steps > kMaxHalfWidthSteps) {
        hw = DiscHalfWidthByRoot(rr, dy);
        break;
      }
    }
    row(dy, hw);
  }
  // ... and after it shrinks.
  for (; dy <= dyLast; ++dy) {
    const int64_t t = rr - dy * dy;
    for (int steps = 0; hw * hw > t; --hw) {
      if (++steps > kMaxHalfWidthSteps) {
        hw = DiscHalfWidthByRoot(rr, dy);
        break;
      }
    }
    row(dy, hw);
  }
}

}  // namespace velmoor::raster
