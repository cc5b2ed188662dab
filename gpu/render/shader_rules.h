// The command shader's drawing rules walked on the CPU pixel by pixel, in the
// shader's own loop order and with its wrapping 32-bit arithmetic: the
// definition of what a command draws on a w x h surface, which faster CPU
// drawing and the GPU's results are held to.
#pragma once

#include <algorithm>
#include <cstdint>

#include "common/draw_command.h"
#include "gpu/render/shader_arithmetic.h"

namespace velmoor {

// Calls put(x, y) for every pixel command `c` writes on a w x h surface, in
// the shader's order (pixels may repeat). A line whose steps are the largest
// int would count `at` past it and wrap around forever on the GPU; here it
// ends at `steps`.
template <typename Put>
void ForEachShaderPixel(const DrawCommand& c, uint32_t w, uint32_t h, Put&& put) {
  const int32_t iw = static_cast<int32_t>(w);
  const int32_t ih = static_cast<int32_t>(h);
  auto clipped = [&](int32_t x, int32_t y) {
    if (x >= 0 && y >= 0 && x < iw && y < ih) put(x, y);
  };
  if (c.kind == kDrawRect) {
    for (int32_t y = std::max(0, c.y1); y < std::min(ih, WrapAdd(c.y1, c.y2)); ++y)
      for (int32_t x = std::max(0, c.x1); x < std::min(iw, WrapAdd(c.x1, c.x2)); ++x) clipped(x, y);
  } else if (c.kind == kDrawDisc) {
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
  } else if (c.kind == kDrawLine) {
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
      if (at == steps) break;
    }
  }
}

}  // namespace velmoor
