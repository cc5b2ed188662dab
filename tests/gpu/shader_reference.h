// The GPU renderer's drawing rules written out on the CPU, with the shader's
// wrapping 32-bit arithmetic, as the oracle for what a render must produce.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "velmoor/types.h"

namespace velmoor::test {

inline int32_t WrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t WrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t WrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
inline int32_t WrapAbs(int32_t a) { return a < 0 ? WrapSub(0, a) : a; }

// Calls put(x, y) for every pixel command `c` writes on a w x h surface, in the shader's order.
template <typename Put>
void ForEachShaderPixel(const VelmoorDrawCommand& c, uint32_t w, uint32_t h, Put&& put) {
  const int32_t iw = static_cast<int32_t>(w);
  const int32_t ih = static_cast<int32_t>(h);
  auto clipped = [&](int32_t x, int32_t y) {
    if (x >= 0 && y >= 0 && x < iw && y < ih) put(x, y);
  };
  if (c.kind == VELMOOR_DRAW_RECT) {
    for (int32_t y = std::max(0, c.y1); y < std::min(ih, WrapAdd(c.y1, c.y2)); ++y)
      for (int32_t x = std::max(0, c.x1); x < std::min(iw, WrapAdd(c.x1, c.x2)); ++x) clipped(x, y);
  } else if (c.kind == VELMOOR_DRAW_DISC) {
    const int32_t r = c.x2 / 2;
    const int32_t cx = WrapAdd(c.x1, r);
    const int32_t cy = WrapAdd(c.y1, r);
    const int32_t rr = WrapMul(r, r);
    for (int32_t y = std::max(0, c.y1); y < std::min(ih, WrapAdd(c.y1, c.x2)); ++y)
      for (int32_t x = std::max(0, c.x1); x < std::min(iw, WrapAdd(c.x1, c.x2)); ++x) {
        const int32_t dx = WrapSub(x, cx);
        const int32_t dy = WrapSub(y, cy);
        if (WrapAdd(WrapMul(dx, dx), WrapMul(dy, dy)) <= rr) clipped(x, y);
      }
  } else if (c.kind == VELMOOR_DRAW_LINE) {
    const int32_t dx = WrapSub(c.x2, c.x1);
    const int32_t dy = WrapSub(c.y2, c.y1);
    const int32_t steps = std::max(WrapAbs(dx), WrapAbs(dy));
    const int32_t radius = std::max(0, c.width / 2);
    if (steps == 0) {
      clipped(c.x1, c.y1);
      return;
    }
    for (int32_t at = 0; at <= steps; ++at) {
      const int32_t x = WrapAdd(c.x1, WrapMul(dx, at) / steps);
      const int32_t y = WrapAdd(c.y1, WrapMul(dy, at) / steps);
      for (int32_t oy = -radius; oy <= radius; ++oy)
        for (int32_t ox = -radius; ox <= radius; ++ox) clipped(WrapAdd(x, ox), WrapAdd(y, oy));
      if (at == steps) break;  // steps may be the largest int
    }
  }
}

// The whole surface a render of `commands` must produce, for command lists
// whose covered pixels do not overlap (the GPU sets no order between commands).
inline std::vector<uint32_t> ShaderReferenceImage(const std::vector<VelmoorDrawCommand>& commands, uint32_t w, uint32_t h,
                                                  uint32_t background) {
  std::vector<uint32_t> image(static_cast<size_t>(w) * h, background & 0xFFFFFFu);
  for (const VelmoorDrawCommand& c : commands)
    ForEachShaderPixel(c, w, h, [&](int32_t x, int32_t y) { image[static_cast<size_t>(y) * w + x] = c.color; });
  return image;
}

}  // namespace velmoor::test
