// FillSquareClipped: the small-square primitive of the pixel scenes. Small
// squares wholly inside the buffer, the common case, are written directly
// without clipping arithmetic; everything else goes through FillRectClipped,
// and both paths give the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/pixel_buffer.h"
#include "raster/cpu/primitives.h"

namespace velmoor::raster {

inline constexpr int32_t kMaxDirectSquare = 7;

// Writes a size x size square at `first` (a pixel of a row of `stride` words).
template <int32_t Size>
inline void WriteSquare(uint32_t* first, size_t stride, uint32_t maskedColor) {
  for (int32_t r = 0; r < Size; ++r, first += stride) {
    for (int32_t c = 0; c < Size; ++c) first[c] = maskedColor;
  }
}

// Fills [x, x + size) x [y, y + size) with colour & 0xFFFFFF, clipped to the
// buffer; a size below 1 draws nothing.
inline void FillSquareClipped(uint32_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, int32_t size, uint32_t color) {
  if (size < 1 || size > kMaxDirectSquare || x < 0 || y < 0 || x > width - size || y > height - size) {
    FillRectClipped(pixels, width, height, x, y, size, size, color);
    return;
  }
  const size_t stride = static_cast<size_t>(width);
  uint32_t* first = pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x);
  const uint32_t c = MaskColor(color);
  switch (size) {
    case 1:
      WriteSquare<1>(first, stride, c);
      break;
    case 2:
      WriteSquare<2>(first, stride, c);
      break;
    case 3:
      WriteSquare<3>(first, stride, c);
      break;
    case 4:
      WriteSquare<4>(first, stride, c);
      break;
    case 5:
      WriteSquare<5>(first, stride, c);
      break;
    case 6:
      WriteSquare<6>(first, stride, c);
      break;
    default:
      WriteSquare<7>(first, stride, c);
      break;
  }
}

}  // namespace velmoor::raster
