// Whole reference images of what a render of a command list must produce:
// the CPU renderer's rule below for the commands whose pixels are promised
// to be its own, whatever their coordinates; the shader's drawing rules
// (gpu/render/shader_rules.h) for every other. The two agree wherever the
// shader's 32-bit arithmetic does not overflow.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gpu/render/shader_rules.h"
#include "velmoor/types.h"

namespace velmoor::test {

// Rectangles, discs and lines of length > 0 that are horizontal, vertical or
// at 45 degrees.
inline bool PromisedAsOnTheCpu(const VelmoorDrawCommand& c) {
  const int64_t ax = std::abs(int64_t{c.x2} - c.x1), ay = std::abs(int64_t{c.y2} - c.y1);
  if (c.kind == VELMOOR_DRAW_LINE) return (ax == 0 || ay == 0 || ax == ay) && ax + ay > 0;
  return c.kind == VELMOOR_DRAW_RECT || c.kind == VELMOOR_DRAW_DISC;
}

// The CPU renderer's rule for those, pixel by pixel in 64-bit arithmetic (a
// disc's half-width in a row the square root of r^2 - dy^2 in double
// precision, truncated): what it draws, but for an even disc's pixel past
// its square.
template <typename Put>
void ForEachCpuRulePixel(const VelmoorDrawCommand& c, uint32_t w, uint32_t h, Put&& put) {
  const int64_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
  const auto box = [&](int64_t left, int64_t top, int64_t right, int64_t bottom, auto&& inside) {
    for (int64_t y = std::max<int64_t>(top, 0); y < std::min<int64_t>(bottom, h); ++y)
      for (int64_t x = std::max<int64_t>(left, 0); x < std::min<int64_t>(right, w); ++x)
        if (inside(x, y)) put(static_cast<int32_t>(x), static_cast<int32_t>(y));
  };
  if (c.kind == VELMOOR_DRAW_RECT) {
    box(x1, y1, x1 + x2, y1 + y2, [](int64_t, int64_t) { return true; });
  } else if (c.kind == VELMOOR_DRAW_DISC) {
    const int64_t r = x2 / 2, cx = x1 + r, cy = y1 + r;
    box(x1, y1, x1 + x2, y1 + x2, [&](int64_t x, int64_t y) {
      const int64_t rest = r * r - (y - cy) * (y - cy);
      return rest >= 0 && std::abs(x - cx) <= static_cast<int64_t>(std::sqrt(static_cast<double>(rest)));
    });
  } else if (c.kind == VELMOOR_DRAW_LINE) {
    const int64_t dx = x2 - x1, dy = y2 - y1, steps = std::max(std::abs(dx), std::abs(dy));
    const int64_t sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0), r = std::max(0, c.width / 2);
    // Pixel (x, y) is in the square of point i = 0 .. steps when |x1 + sx i - x| <= r and |y1 + sy i - y| <= r.
    const auto near = [&](int64_t start, int64_t step, int64_t at, int64_t& lo, int64_t& hi) {
      if (step == 0) return std::abs(start - at) <= r;
      lo = std::max(lo, step * (at - start) - r);
      hi = std::min(hi, step * (at - start) + r);
      return true;
    };
    box(std::min(x1, x2) - r, std::min(y1, y2) - r, std::max(x1, x2) + r + 1, std::max(y1, y2) + r + 1, [&](int64_t x, int64_t y) {
      int64_t lo = 0, hi = steps;
      return near(x1, sx, x, lo, hi) && near(y1, sy, y, lo, hi) && lo <= hi;
    });
  }
}

inline std::vector<uint32_t> ShaderReferenceImage(const std::vector<VelmoorDrawCommand>& commands, uint32_t w, uint32_t h,
                                                  uint32_t background) {
  std::vector<uint32_t> image(static_cast<size_t>(w) * h, background & 0xFFFFFFu);
  for (const VelmoorDrawCommand& c : commands) {
    const auto put = [&](int32_t x, int32_t y) { image[static_cast<size_t>(y) * w + x] = c.color; };
    if (PromisedAsOnTheCpu(c)) {
      ForEachCpuRulePixel(c, w, h, put);
    } else {
      ForEachShaderPixel(c, w, h, put);
    }
  }
  return image;
}

}  // namespace velmoor::test
