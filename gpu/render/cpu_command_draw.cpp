#include "gpu/render/cpu_command_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gpu/render/shader_arithmetic.h"

namespace velmoor {
namespace {

// Half-open pixel box in exact (unwrapped) coordinates.
struct Box {
  int64_t x0, y0, x1, y1;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Box Clip(Box b, uint32_t w, uint32_t h) {
  return {std::max<int64_t>(b.x0, 0), std::max<int64_t>(b.y0, 0), std::min<int64_t>(b.x1, w), std::min<int64_t>(b.y1, h)};
}

void Fill(const Box& b, uint32_t* surface, uint32_t w, uint32_t color) {
  if (b.Empty()) return;
  for (int64_t y = b.y0; y < b.y1; ++y) std::fill_n(surface + static_cast<size_t>(y) * w + b.x0, b.x1 - b.x0, color);
}

// Paints the pixels of `a` that are not in `b` (both clipped).
void FillDifference(const Box& a, const Box& b, uint32_t* surface, uint32_t w, uint32_t color) {
  if (a.Empty()) return;
  const Box overlap{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  if (overlap.Empty()) {
    Fill(a, surface, w, color);
    return;
  }
  Fill({a.x0, a.y0, a.x1, overlap.y0}, surface, w, color);
  Fill({a.x0, overlap.y1, a.x1, a.y1}, surface, w, color);
  Fill({a.x0, overlap.y0, overlap.x0, overlap.y1}, surface, w, color);
  Fill({overlap.x1, overlap.y0, a.x1, overlap.y1}, surface, w, color);
}

void DrawRect(const DrawCommand& c, uint32_t* surface, uint32_t w, uint32_t h) {
  Fill(Clip({c.x1, c.y1, WrapAdd(c.x1, c.x2), WrapAdd(c.y1, c.y2)}, w, h), surface, w, c.color);
}

int64_t FloorSqrt(int64_t value) {
  auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(value)));
  while (root * root > value) --root;
  while ((root + 1) * (root + 1) <= value) ++root;
  return root;
}

void DrawDisc(const DrawCommand& c, uint32_t* surface, uint32_t w, uint32_t h) {
  const int32_t r = c.x2 / 2;
  const int32_t cx = WrapAdd(c.x1, r);
  const int32_t cy = WrapAdd(c.y1, r);
  const int32_t rr = WrapMul(r, r);
  const Box box = Clip({c.x1, c.y1, WrapAdd(c.x1, c.x2), WrapAdd(c.y1, c.x2)}, w, h);
  if (box.Empty()) return;
  // Below this no square or sum of two squares wraps around.
  constexpr int64_t kNoWrapLimit = INT32_MAX;
  const int64_t widestDx = std::max(std::abs(box.x0 - cx), std::abs(box.x1 - 1 - cx));
  for (int64_t y = box.y0; y < box.y1; ++y) {
    const int64_t dy = y - cy;
    uint32_t* row = surface + static_cast<size_t>(y) * w;
    if (widestDx <= 46340 && std::abs(dy) <= 46340 && widestDx * widestDx + dy * dy <= kNoWrapLimit) {
      // Exact arithmetic on this row: the pixels within the radius form one run.
      const int64_t rest = int64_t{rr} - dy * dy;
      if (rest < 0) continue;
      const int64_t reach = FloorSqrt(rest);
      const int64_t from = std::max(box.x0, cx - reach);
      const int64_t to = std::min(box.x1, cx + reach + 1);
      if (from < to) std::fill_n(row + from, to - from, c.color);
      continue;
    }
    // Some product or sum on this row wraps: the shader's test pixel by pixel.
    const int32_t dy32 = WrapSub(static_cast<int32_t>(y), cy);
    const int32_t dySquared = WrapMul(dy32, dy32);
    for (int64_t x = box.x0; x < box.x1; ++x) {
      const int32_t dx = WrapSub(static_cast<int32_t>(x), cx);
      if (WrapAdd(WrapMul(dx, dx), dySquared) <= rr) row[x] = c.color;
    }
  }
}

// trunc(d * at / steps) for at = 0, 1, ... as a running quotient, for an
// axis whose products d * at never wrap (|d| <= steps, so at most one carry).
class AxisWalk {
 public:
  AxisWalk(int32_t d, int32_t steps) : negative_(d < 0), magnitude_(d < 0 ? -int64_t{d} : d), steps_(steps) {}
  int32_t Offset() const { return static_cast<int32_t>(negative_ ? -quotient_ : quotient_); }
  void Next() {
    remainder_ += magnitude_;
    if (remainder_ >= steps_) {
      remainder_ -= steps_;
      ++quotient_;
    }
  }

 private:
  bool negative_;
  int64_t magnitude_;
  int64_t steps_;
  int64_t quotient_ = 0;
  int64_t remainder_ = 0;
};

void DrawLine(const DrawCommand& c, uint32_t* surface, uint32_t w, uint32_t h) {
  const int32_t dx = WrapSub(c.x2, c.x1);
  const int32_t dy = WrapSub(c.y2, c.y1);
  const int32_t steps = std::max(WrapAbs(dx), WrapAbs(dy));
  const int64_t radius = std::max(0, c.width / 2);
  if (steps == 0) {
    Fill(Clip({c.x1, c.y1, int64_t{c.x1} + 1, int64_t{c.y1} + 1}, w, h), surface, w, c.color);
    return;
  }
  if (steps < 0) return;  // both distances the most negative int: no point at all
  // A stamp's offsets wrap only past +-2^31 - 2^30, far from any surface, so
  // its pixels on the surface are its exact box clipped.
  Box previous{0, 0, 0, 0};
  auto stamp = [&](int32_t x, int32_t y) {
    const Box box = Clip({x - radius, y - radius, x + radius + 1, y + radius + 1}, w, h);
    FillDifference(box, previous, surface, w, c.color);
    previous = box;
  };
  auto neverWraps = [&](int32_t d) { return (d < 0 ? -int64_t{d} : int64_t{d}) * steps <= INT32_MAX; };
  if (neverWraps(dx) && neverWraps(dy)) {
    AxisWalk xWalk(dx, steps), yWalk(dy, steps);
    for (int64_t at = 0; at <= steps; ++at) {
      stamp(WrapAdd(c.x1, xWalk.Offset()), WrapAdd(c.y1, yWalk.Offset()));
      xWalk.Next();
      yWalk.Next();
    }
    return;
  }
  for (int64_t at = 0; at <= steps; ++at)
    stamp(WrapAdd(c.x1, WrapMul(dx, static_cast<int32_t>(at)) / steps), WrapAdd(c.y1, WrapMul(dy, static_cast<int32_t>(at)) / steps));
}

}  // namespace

void DrawCommandOnCpu(const DrawCommand& c, uint32_t* surface, uint32_t w, uint32_t h) {
  switch (c.kind) {
    case kDrawRect: DrawRect(c, surface, w, h); break;
    case kDrawDisc: DrawDisc(c, surface, w, h); break;
    case kDrawLine: DrawLine(c, surface, w, h); break;
    default: break;
  }
}

}  // namespace velmoor
