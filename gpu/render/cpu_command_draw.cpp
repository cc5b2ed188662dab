/*
 * Paints rectangles and discs into a window of rows and passes lines on to DrawShaderLine. Box
 * ends are summed in wrapping 32-bit arithmetic before clipping, so an end that overflows to a
 * negative value leaves an empty box, as in the shader. Disc rows are filled as runs where the
 * arithmetic is exact and tested pixel by pixel elsewhere.
 */
#include "gpu/render/cpu_command_draw.h"

#include <algorithm>
#include <cstdlib>

#include "gpu/render/integer_root.h"
#include "gpu/render/pixel_box.h"
#include "gpu/render/shader_arithmetic.h"
#include "gpu/render/shader_line_draw.h"

namespace velmoor {
namespace {

void DrawRect(const DrawCommand& c, uint32_t* surface, uint32_t w, const RowWindow& rows) {
  FillBox(ClipToWindow({c.x1, c.y1, WrapAdd(c.x1, c.x2), WrapAdd(c.y1, c.y2)}, w, rows), surface, w, c.color);
}

void DrawDisc(const DrawCommand& c, uint32_t* surface, uint32_t w, const RowWindow& rows) {
  const int32_t r = c.x2 / 2;
  const int32_t cx = WrapAdd(c.x1, r);
  const int32_t cy = WrapAdd(c.y1, r);
  // May wrap for a large radius; the wrapped value is kept because the shader compares against it
  // too.
  const int32_t rr = WrapMul(r, r);
  const PixelBox box = ClipToWindow({c.x1, c.y1, WrapAdd(c.x1, c.x2), WrapAdd(c.y1, c.x2)}, w, rows);
  if (box.Empty()) return;
  // Below this no square or sum of two squares wraps around.
  constexpr int64_t kNoWrapLimit = INT32_MAX;
  const int64_t widestDx = std::max(std::abs(box.x0 - cx), std::abs(box.x1 - 1 - cx));
  for (int64_t y = box.y0; y < box.y1; ++y) {
    const int64_t dy = y - cy;
    uint32_t* row = surface + static_cast<size_t>(y) * w;
    // 46,340 squared is 2,147,395,600 and still fits an int32; 46,341 squared does not.
    if (widestDx <= 46340 && std::abs(dy) <= 46340 && widestDx * widestDx + dy * dy <= kNoWrapLimit) {
      // Exact arithmetic on this row: the pixels within the radius form one run.
      const int64_t rest = int64_t{rr} - dy * dy;
      if (rest < 0) continue;
      const int64_t reach = FloorSqrt(rest);
      const int64_t from = std::max(box.x0, cx - reach);
      // The end is exclusive. With diameter 4 at x1 = 0, centre and radius are 2, so the middle
      // row would reach column 4, but the box cuts it to 0..3.
      const int64_t to = std::min(box.x1, cx + reach + 1);
      if (from < to) FillWords(row + from, static_cast<size_t>(to - from), c.color);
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

}  // namespace

// Only lines use h, so `rows` must itself lie within the surface.
void DrawCommandOnCpu(const DrawCommand& c, uint32_t* surface, uint32_t w, uint32_t h, const RowWindow& rows) {
  switch (c.kind) {
    case kDrawRect:
      DrawRect(c, surface, w, rows);
      break;
    case kDrawDisc:
      DrawDisc(c, surface, w, rows);
      break;
    case kDrawLine:
      DrawShaderLine(c, surface, w, h, rows);
      break;
    default:
      break;
  }
}

}  // namespace velmoor
