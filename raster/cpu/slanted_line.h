// Closed form of the error-term walk of a slanted line.
//
// The walk (all octants, doubled error term e starting at 2 * (adx - ady),
// an x step when e >= -ady, a y step when e <= adx, both tested on the value
// before the step) advances the major coordinate (x when adx >= ady) at every
// step. After k steps its minor offset is
//
//   m(k) = floor((minorDelta * k + floor(majorDelta / 2)) / majorDelta),
//
// the exact ratio rounded with halves going away from the start, and the
// error term it holds there follows from the remainder of that division.
// So any stretch of the walk can be entered at any point without walking up
// to it, which lets a line far larger than the buffer cost only what lies
// near the buffer. Every product fits in 64 unsigned bits: the deltas are
// below 2^32 and k never exceeds majorDelta.
#pragma once

#include <cstdint>

namespace velmoor::raster {

// Walk points first..last inclusive; empty when first > last.
struct StepRange {
  int64_t first;
  int64_t last;
  bool Empty() const { return first > last; }
};

class SlantedLine {
 public:
  // The endpoints must differ in both x and y.
  SlantedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

  // The walk visits points k = 0 .. Steps(); point Steps() is (x2, y2).
  int64_t Steps() const { return static_cast<int64_t>(majorDelta_); }

  int64_t XAt(int64_t k) const { return xMajor_ ? MajorAt(k) : MinorAt(k); }
  int64_t YAt(int64_t k) const { return xMajor_ ? MinorAt(k) : MajorAt(k); }
  // The doubled error term the walk holds when it stands on point k.
  int64_t ErrorTermAt(int64_t k) const;

  // The points whose x (or y) lies in [lo, hi]: one range, since both
  // coordinates move monotonically along the walk.
  StepRange WhereXIn(int64_t lo, int64_t hi) const { return xMajor_ ? WhereMajorIn(lo, hi) : WhereMinorIn(lo, hi); }
  StepRange WhereYIn(int64_t lo, int64_t hi) const { return xMajor_ ? WhereMinorIn(lo, hi) : WhereMajorIn(lo, hi); }
  // The points with x in [xLo, xHi] and y in [yLo, yHi].
  StepRange WhereWithin(int64_t xLo, int64_t xHi, int64_t yLo, int64_t yHi) const;

  int64_t AbsDx() const { return static_cast<int64_t>(xMajor_ ? majorDelta_ : minorDelta_); }
  int64_t AbsDy() const { return static_cast<int64_t>(xMajor_ ? minorDelta_ : majorDelta_); }
  int64_t StepX() const { return xMajor_ ? majorStep_ : minorStep_; }
  int64_t StepY() const { return xMajor_ ? minorStep_ : majorStep_; }

  // The walk in major and minor terms, for walking it step by step: with
  // rem(k) = (minorDelta * k + floor(majorDelta / 2)) mod majorDelta, step k
  // to k + 1 moves the minor coordinate exactly when rem(k) + minorDelta
  // reaches majorDelta.
  bool XMajor() const { return xMajor_; }
  int64_t MajorDelta() const { return static_cast<int64_t>(majorDelta_); }
  int64_t MinorDelta() const { return static_cast<int64_t>(minorDelta_); }
  int64_t RemainderAt(int64_t k) const { return static_cast<int64_t>((minorDelta_ * static_cast<uint64_t>(k) + half_) % majorDelta_); }

 private:
  uint64_t MinorOffset(int64_t k) const;
  // Smallest k whose minor offset is at least d, for d in 1..minorDelta.
  int64_t FirstWithMinorAtLeast(uint64_t d) const;
  int64_t MajorAt(int64_t k) const { return majorStart_ + majorStep_ * k; }
  int64_t MinorAt(int64_t k) const { return minorStart_ + minorStep_ * static_cast<int64_t>(MinorOffset(k)); }
  StepRange WhereMajorIn(int64_t lo, int64_t hi) const;
  StepRange WhereMinorIn(int64_t lo, int64_t hi) const;

  bool xMajor_;
  int64_t majorStart_, minorStart_;
  int64_t majorStep_, minorStep_;     // +1 or -1
  uint64_t majorDelta_, minorDelta_;  // majorDelta_ >= minorDelta_ >= 1
  uint64_t half_;                     // floor(majorDelta_ / 2)
};

}  // namespace velmoor::raster
