// Pixel buffer conventions: size limits, colour masking and the checks every
// export that writes a buffer makes before touching it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/word_fill.h"

namespace velmoor {

inline constexpr int32_t kMaxSurfaceDimension = 16384;
inline constexpr uint32_t kColorMask = 0xFFFFFFu;

constexpr uint32_t MaskColor(uint32_t color) { return color & kColorMask; }

// width and height each in 1..16384, compared as signed values.
constexpr bool IsValidSurfaceSize(int32_t width, int32_t height) {
  return width >= 1 && height >= 1 && width <= kMaxSurfaceDimension && height <= kMaxSurfaceDimension;
}

// The export-boundary check, in the order the exports make it: pixels null,
// width < 1, height < 1, width > 16384, height > 16384.
inline bool IsValidPixelBuffer(const uint32_t* pixels, int32_t width, int32_t height) {
  return pixels != nullptr && IsValidSurfaceSize(width, height);
}

// Element count of a checked buffer; at most 2^28, formed in 64 bits.
constexpr size_t PixelCount(int32_t width, int32_t height) {
  return static_cast<size_t>(static_cast<uint64_t>(width) * static_cast<uint64_t>(height));
}

// Fills all width x height pixels with colour & 0xFFFFFF.
inline void FillPixels(uint32_t* pixels, int32_t width, int32_t height, uint32_t color) {
  FillWords(pixels, PixelCount(width, height), MaskColor(color));
}

}  // namespace velmoor
