// Filling boxes of whole pixels on a w x h surface, row after row: how the
// CPU drawing of commands writes its runs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace velmoor {

// Half-open pixel box in exact (unwrapped) coordinates.
struct PixelBox {
  int64_t x0, y0, x1, y1;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

inline PixelBox ClipToSurface(const PixelBox& b, uint32_t w, uint32_t h) {
  return {std::max<int64_t>(b.x0, 0), std::max<int64_t>(b.y0, 0), std::min<int64_t>(b.x1, w), std::min<int64_t>(b.y1, h)};
}

// `b` must be clipped.
inline void FillBox(const PixelBox& b, uint32_t* surface, uint32_t w, uint32_t color) {
  if (b.Empty()) return;
  for (int64_t y = b.y0; y < b.y1; ++y) std::fill_n(surface + static_cast<size_t>(y) * w + b.x0, b.x1 - b.x0, color);
}

// Paints the pixels of `a` that are not in `b` (both clipped).
inline void FillBoxDifference(const PixelBox& a, const PixelBox& b, uint32_t* surface, uint32_t w, uint32_t color) {
  if (a.Empty()) return;
  const PixelBox overlap{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  if (overlap.Empty()) {
    FillBox(a, surface, w, color);
    return;
  }
  FillBox({a.x0, a.y0, a.x1, overlap.y0}, surface, w, color);
  FillBox({a.x0, overlap.y1, a.x1, a.y1}, surface, w, color);
  FillBox({a.x0, overlap.y0, overlap.x0, overlap.y1}, surface, w, color);
  FillBox({overlap.x1, overlap.y0, a.x1, overlap.y1}, surface, w, color);
}

}  // namespace velmoor
