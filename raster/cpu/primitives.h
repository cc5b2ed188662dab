// The clipped primitives behind the CPU command renderer. They trust the
// buffer (pixels non-null, 1..16384 in each dimension) because every caller
// has checked it; any coordinates are accepted and nothing outside the
// buffer is ever written.
#pragma once

#include <cstdint>

#include "common/draw_command.h"

namespace velmoor::raster {

// Fills [x, x + extentX) x [y, y + extentY) with color & 0xFFFFFF, clipped.
void FillRectClipped(uint32_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, int32_t extentX, int32_t extentY,
                     uint32_t color);

// Draws a disc command: bounding square at (x1, y1), diameter x2.
void FillDiscClipped(uint32_t* pixels, int32_t width, int32_t height, const DrawCommand& cmd);

// Draws a thick-line command: (x1, y1) to (x2, y2), thickness in `width`.
void DrawThickLineClipped(uint32_t* pixels, int32_t width, int32_t height, const DrawCommand& cmd);

}  // namespace velmoor::raster
