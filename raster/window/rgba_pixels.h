// Pixels 0x00RRGGBB as the web's image data wants them: four bytes R, G, B, A
// in memory order, alpha 255.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmoor {

// One pixel as the little-endian word whose bytes are R, G, B, 255.
constexpr uint32_t RgbaWord(uint32_t pixel) { return 0xFF000000u | ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16); }

// out[i] = RgbaWord(in[i]) for i < count; in and out may be the same array.
// A plain loop the compiler turns into vector shuffles.
inline void ConvertToRgba(const uint32_t* in, uint32_t* out, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = RgbaWord(in[i]);
}

}  // namespace velmoor
