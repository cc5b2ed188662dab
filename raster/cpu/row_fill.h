// Run fills shared by every CPU primitive: rows are written as whole runs of
// words, and a colour of 0 goes through memset, which the C library makes
// faster than any word loop.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velmoor::raster {

// Writes `count` words of an already masked colour.
inline void FillRun(uint32_t* first, size_t count, uint32_t maskedColor) {
  if (maskedColor == 0) {
    std::memset(first, 0, count * sizeof(uint32_t));
  } else {
    std::fill_n(first, count, maskedColor);
  }
}

// Fills the half-open box [left, right) x [top, bottom), clipped to the
// buffer. The bounds are 64-bit so callers can pass sums of any two int32
// values without overflow.
inline void FillBoxClipped(uint32_t* pixels, int32_t width, int32_t height, int64_t left, int64_t top, int64_t right, int64_t bottom,
                           uint32_t maskedColor) {
  const int64_t xs = std::max<int64_t>(left, 0);
  const int64_t ys = std::max<int64_t>(top, 0);
  const int64_t xe = std::min<int64_t>(right, width);
  const int64_t ye = std::min<int64_t>(bottom, height);
  if (xs >= xe || ys >= ye) return;
  const size_t stride = static_cast<size_t>(width);
  uint32_t* row = pixels + static_cast<size_t>(ys) * stride + static_cast<size_t>(xs);
  const size_t runLength = static_cast<size_t>(xe - xs);
  const size_t rows = static_cast<size_t>(ye - ys);
  if (runLength == stride) {
    // Full-width rows are contiguous: one run for the whole box.
    FillRun(row, runLength * rows, maskedColor);
    return;
  }
  for (size_t r = 0; r < rows; ++r, row += stride) FillRun(row, runLength, maskedColor);
}

}  // namespace velmoor::raster
