#include "raster/cpu/slanted_line.h"

#include <algorithm>

namespace velmoor::raster {

namespace {

uint64_t AbsDiff(int32_t a, int32_t b) {
  const int64_t d = static_cast<int64_t>(b) - static_cast<int64_t>(a);
  return static_cast<uint64_t>(d < 0 ? -d : d);
}

// Offsets o from `start` along direction `step` with start + step * o in [lo, hi].
StepRange OffsetsWithin(int64_t start, int64_t step, int64_t lo, int64_t hi) {
  return step > 0 ? StepRange{lo - start, hi - start} : StepRange{start - hi, start - lo};
}

}  // namespace

SlantedLine::SlantedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const uint64_t adx = AbsDiff(x1, x2);
  const uint64_t ady = AbsDiff(y1, y2);
  const int64_t sx = x1 < x2 ? 1 : -1;
  const int64_t sy = y1 < y2 ? 1 : -1;
  xMajor_ = adx >= ady;
  majorStart_ = xMajor_ ? x1 : y1;
  minorStart_ = xMajor_ ? y1 : x1;
  majorStep_ = xMajor_ ? sx : sy;
  minorStep_ = xMajor_ ? sy : sx;
  majorDelta_ = xMajor_ ? adx : ady;
  minorDelta_ = xMajor_ ? ady : adx;
  half_ = majorDelta_ / 2;
}

uint64_t SlantedLine::MinorOffset(int64_t k) const { return (minorDelta_ * static_cast<uint64_t>(k) + half_) / majorDelta_; }

int64_t SlantedLine::FirstWithMinorAtLeast(uint64_t d) const {
  // m(k) >= d  <=>  minorDelta * k >= d * majorDelta - half; the right side
  // is positive because half < majorDelta.
  const uint64_t need = d * majorDelta_ - half_;
  return static_cast<int64_t>((need + minorDelta_ - 1) / minorDelta_);
}

int64_t SlantedLine::ErrorTermAt(int64_t k) const {
  // With r the remainder of m(k)'s division, majorDelta * m(k) =
  // minorDelta * k + half - r; substituting into e = 2*adx*(y steps + 1) -
  // 2*ady*(x steps + 1) leaves only small terms.
  const int64_t r = RemainderAt(k);
  const int64_t major = static_cast<int64_t>(majorDelta_);
  const int64_t minor = static_cast<int64_t>(minorDelta_);
  const int64_t half = static_cast<int64_t>(half_);
  return xMajor_ ? 2 * (major - minor + half - r) : 2 * (r - half + minor - major);
}

StepRange SlantedLine::WhereWithin(int64_t xLo, int64_t xHi, int64_t yLo, int64_t yHi) const {
  const StepRange inX = WhereXIn(xLo, xHi);
  const StepRange inY = WhereYIn(yLo, yHi);
  return {std::max(inX.first, inY.first), std::min(inX.last, inY.last)};
}

StepRange SlantedLine::WhereMajorIn(int64_t lo, int64_t hi) const {
  const StepRange o = OffsetsWithin(majorStart_, majorStep_, lo, hi);
  return {std::max<int64_t>(o.first, 0), std::min<int64_t>(o.last, Steps())};
}

StepRange SlantedLine::WhereMinorIn(int64_t lo, int64_t hi) const {
  const StepRange o = OffsetsWithin(minorStart_, minorStep_, lo, hi);
  const int64_t minor = static_cast<int64_t>(minorDelta_);
  if (o.last < 0 || o.first > minor || o.first > o.last) return {1, 0};
  // The minor offset climbs by at most 1 per step from 0 to minorDelta, so
  // every offset is reached and the bounds below are points of the walk.
  const int64_t first = o.first <= 0 ? 0 : FirstWithMinorAtLeast(static_cast<uint64_t>(o.first));
  const int64_t last = o.last >= minor ? Steps() : FirstWithMinorAtLeast(static_cast<uint64_t>(o.last) + 1) - 1;
  return {first, last};
}

}  // namespace velmoor::raster
