// Pixels 0x00RRGGBB as the web's image data wants them: four bytes R, G, B, A
// in memory order, alpha 255.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmoor {

// One pixel as the little-endian word whose bytes are R, G, B, 255.
constexpr uint32_t RgbaWord(uint32_t pixel) { return 0xFF000000u | ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16); }

// out[i] = RgbaWord(in[i]) for i < count, the arrays apart. A plain loop the
// compiler turns into vector operations.
inline void ConvertToRgba(const uint32_t* in, uint32_t* out, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = RgbaWord(in[i]);
}

// The same in place: one array, so the compiler needs no check of overlap to
// use vectors.
inline void ConvertToRgbaInPlace(uint32_t* pixels, size_t count) {
  for (size_t i = 0; i < count; ++i) pixels[i] = RgbaWord(pixels[i]);
}

}  // namespace velmoor
