// Colour and key arithmetic of the GDI drawing-object caches, kept free of
// Win32 types so every build tests it.
#pragma once

#include <cstdint>

namespace velmoor {

// 0x00RRGGBB pixel value to GDI's COLORREF byte order 0x00BBGGRR.
constexpr uint32_t ToColorRef(uint32_t color) { return ((color >> 16) & 0xFFu) | (color & 0xFF00u) | ((color & 0xFFu) << 16); }

// Brushes are keyed by the colour's low 24 bits.
constexpr uint32_t BrushCacheKey(uint32_t color) { return color & 0xFFFFFFu; }

// Pens by colour in the high 32 bits and the width's 32 bits, as unsigned, in the low.
constexpr uint64_t PenCacheKey(uint32_t color, int32_t width) { return (uint64_t{color & 0xFFFFFFu} << 32) | static_cast<uint32_t>(width); }

}  // namespace velmoor
