#include "gpu/render/cpu_rule_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gpu/render/shader_arithmetic.h"

namespace velmoor {
namespace {

// The largest value whose square fits a 32-bit int.
constexpr int64_t kLargestRootOfAnInt = 46340;
constexpr int64_t kInt32Max = INT32_MAX;

bool FitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// The shader's loop box on the surface, its ends summed in wrapping 32-bit
// arithmetic, and the box itself, unwrapped.
PixelBox WrappedBox(int32_t x, int32_t y, int32_t extentX, int32_t extentY, uint32_t w, uint32_t h) {
  return ClipToSurface({x, y, WrapAdd(x, extentX), WrapAdd(y, extentY)}, w, h);
}
PixelBox ExactBox(int32_t x, int32_t y, int32_t extentX, int32_t extentY) { return {x, y, int64_t{x} + extentX, int64_t{y} + extentY}; }

bool SamePixels(const PixelBox& a, const PixelBox& b) {
  if (a.Empty() || b.Empty()) return a.Empty() && b.Empty();
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// In 64-bit arithmetic.
struct Disc {
  int64_t r, cx, cy;
  PixelBox square;  // the bounding square, not clipped
};

Disc DescribeDisc(const DrawCommand& c) {
  const int64_t r = c.x2 / 2;
  return {r, c.x1 + r, c.y1 + r, ExactBox(c.x1, c.y1, c.x2, c.x2)};
}

// The CPU renderer's half-width of row dy from the centre: the square root
// of r^2 - dy^2 in double precision, truncated; -1 where the row is empty.
int64_t HalfWidth(const Disc& disc, int64_t dy) {
  const int64_t rest = disc.r * disc.r - dy * dy;
  return rest < 0 ? -1 : static_cast<int64_t>(std::sqrt(static_cast<double>(rest)));
}

bool DiscWraps(const DrawCommand& c, uint32_t w, uint32_t h) {
  const Disc disc = DescribeDisc(c);
  const PixelBox square = ClipToSurface(disc.square, w, h);
  const PixelBox visited = WrappedBox(c.x1, c.y1, c.x2, c.x2, w, h);
  if (visited.Empty()) {
    if (square.Empty()) return false;
    // Whether the CPU's disc has a pixel here: the square's pixel nearest the centre.
    const int64_t dx = std::clamp(disc.cx, square.x0, square.x1 - 1) - disc.cx;
    const int64_t dy = std::clamp(disc.cy, square.y0, square.y1 - 1) - disc.cy;
    return std::abs(dx) <= HalfWidth(disc, dy);
  }
  if (!SamePixels(visited, square) || !FitsInt32(disc.cx) || !FitsInt32(disc.cy) || disc.r > kLargestRootOfAnInt) return true;
  const int64_t dx = std::max(std::abs(visited.x0 - disc.cx), std::abs(visited.x1 - 1 - disc.cx));
  const int64_t dy = std::max(std::abs(visited.y0 - disc.cy), std::abs(visited.y1 - 1 - disc.cy));
  return dx > kLargestRootOfAnInt || dy > kLargestRootOfAnInt || dx * dx + dy * dy > kInt32Max;
}

// A line of one of the promised directions, in 64-bit terms; steps 0 when it is not one.
struct StraightLine {
  int64_t dx, dy;  // distances, unwrapped
  int64_t steps;   // max(|dx|, |dy|)
};

StraightLine DescribeStraightLine(const DrawCommand& c) {
  const int64_t dx = int64_t{c.x2} - c.x1, dy = int64_t{c.y2} - c.y1;
  const int64_t ax = std::abs(dx), ay = std::abs(dy);
  const bool straight = ax == 0 || ay == 0 || ax == ay;
  return {dx, dy, straight ? std::max(ax, ay) : 0};
}

void DrawDiscByCpuRule(const DrawCommand& c, uint32_t* surface, uint32_t w, const RowWindow& rows) {
  const Disc disc = DescribeDisc(c);
  const PixelBox box = ClipToWindow(disc.square, w, rows);
  if (box.Empty()) return;
  uint32_t* row = surface + static_cast<size_t>(box.y0) * w;
  for (int64_t y = box.y0; y < box.y1; ++y, row += w) {
    const int64_t reach = HalfWidth(disc, y - disc.cy);
    if (reach < 0) continue;
    const int64_t from = std::max(box.x0, disc.cx - reach);
    const int64_t to = std::min(box.x1, disc.cx + reach + 1);
    if (from < to) FillWords(row + from, static_cast<size_t>(to - from), c.color);
  }
}

// Point i of 0 .. steps is (x1 + sx i, y1 + sy i), each of sx, sy in -1..1.
// The points within the radius of row y are one range of i, along which x
// moves monotonically by at most one: their squares cover one run of the row.
void DrawStraightLineByCpuRule(const DrawCommand& c, uint32_t* surface, uint32_t w, const RowWindow& rows) {
  const StraightLine line = DescribeStraightLine(c);
  const int64_t r = std::max(0, c.width / 2);
  const int64_t sx = (line.dx > 0) - (line.dx < 0), sy = (line.dy > 0) - (line.dy < 0);
  const int64_t top = std::max(std::min<int64_t>(c.y1, c.y2) - r, rows.top);
  const int64_t bottom = std::min(std::max<int64_t>(c.y1, c.y2) + r + 1, rows.bottom);
  if (top >= bottom) return;
  uint32_t* row = surface + static_cast<size_t>(top) * w;
  for (int64_t y = top; y < bottom; ++y, row += w) {
    int64_t first = 0, last = line.steps;
    if (sy != 0) {
      // |y1 + sy i - y| <= r
      const int64_t lo = sy * (y - c.y1) - r, hi = sy * (y - c.y1) + r;
      first = std::max<int64_t>(first, lo);
      last = std::min(last, hi);
      if (first > last) continue;
    }
    const int64_t xa = c.x1 + sx * first, xb = c.x1 + sx * last;
    const int64_t from = std::max<int64_t>(std::min(xa, xb) - r, 0);
    const int64_t to = std::min<int64_t>(std::max(xa, xb) + r + 1, w);
    if (from < to) FillWords(row + from, static_cast<size_t>(to - from), c.color);
  }
}

}  // namespace

bool WrapsAwayFromCpuPixels(const DrawCommand& c, uint32_t w, uint32_t h) {
  switch (c.kind) {
    case kDrawRect:
      return !SamePixels(WrappedBox(c.x1, c.y1, c.x2, c.y2, w, h), ClipToSurface(ExactBox(c.x1, c.y1, c.x2, c.y2), w, h));
    case kDrawDisc:
      return DiscWraps(c, w, h);
    case kDrawLine:
      return DescribeStraightLine(c).steps > kLargestRootOfAnInt;
    default:
      return false;
  }
}

void DrawCommandByCpuRule(const DrawCommand& c, uint32_t* surface, uint32_t w, const RowWindow& rows) {
  switch (c.kind) {
    case kDrawRect:
      FillBox(ClipToWindow(ExactBox(c.x1, c.y1, c.x2, c.y2), w, rows), surface, w, c.color);
      break;
    case kDrawDisc:
      DrawDiscByCpuRule(c, surface, w, rows);
      break;
    case kDrawLine:
      if (DescribeStraightLine(c).steps > 0) DrawStraightLineByCpuRule(c, surface, w, rows);
      break;
    default:
      break;
  }
}

}  // namespace velmoor
