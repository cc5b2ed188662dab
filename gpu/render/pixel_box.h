// Filling boxes of whole pixels on a w x h surface, row after row: how the
// CPU drawing of commands writes its runs. A drawing may be kept to a window
// of the surface's rows, so that several threads can each draw every command
// into rows of their own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/word_fill.h"

namespace velmoor {

// Half-open pixel box in exact (unwrapped) coordinates.
struct PixelBox {
  int64_t x0, y0, x1, y1;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The rows [top, bottom) of a surface that one drawing may write.
struct RowWindow {
  int64_t top, bottom;
};

inline RowWindow AllRows(uint32_t h) { return {0, h}; }

inline PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

inline PixelBox ClipToSurface(const PixelBox& b, uint32_t w, uint32_t h) { return Intersect(b, {0, 0, w, h}); }

// Within the surface's columns and the window's rows (which lie on the surface).
inline PixelBox ClipToWindow(const PixelBox& b, uint32_t w, const RowWindow& rows) { return Intersect(b, {0, rows.top, w, rows.bottom}); }

// `b` must be clipped.
inline void FillBox(const PixelBox& b, uint32_t* surface, uint32_t w, uint32_t color) {
  if (b.Empty()) return;
  const auto columns = static_cast<size_t>(b.x1 - b.x0);
  uint32_t* row = surface + static_cast<size_t>(b.y0) * w + static_cast<size_t>(b.x0);
  if (columns == w) {
    // Whole rows follow each other: one run.
    FillWords(row, columns * static_cast<size_t>(b.y1 - b.y0), color);
    return;
  }
  for (int64_t y = b.y0; y < b.y1; ++y, row += w) FillWords(row, columns, color);
}

// Paints the pixels of `a` that are not in `b` (both clipped).
inline void FillBoxDifference(const PixelBox& a, const PixelBox& b, uint32_t* surface, uint32_t w, uint32_t color) {
  if (a.Empty()) return;
  const PixelBox overlap = Intersect(a, b);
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
