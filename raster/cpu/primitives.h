// The clipped primitives behind the CPU command renderer. They trust the
// target (pixels non-null, 1..16384 columns, rows inside the buffer)
// because every caller has checked it; any coordinates are accepted and
// nothing outside the target's rows is ever written.
#pragma once

#include <cstdint>

#include "common/draw_command.h"
#include "raster/cpu/draw_target.h"

namespace velmoor::raster {

// Fills [x, x + extentX) x [y, y + extentY) with color & 0xFFFFFF, clipped.
void FillRectClipped(const DrawTarget& target, int32_t x, int32_t y, int32_t extentX, int32_t extentY, uint32_t color);
// The same over a whole width x height buffer.
void FillRectClipped(uint32_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, int32_t extentX, int32_t extentY,
                     uint32_t color);

// Draws a disc command: bounding square at (x1, y1), diameter x2.
void FillDiscClipped(const DrawTarget& target, const DrawCommand& cmd);

// Draws a thick-line command: (x1, y1) to (x2, y2), thickness in `width`.
void DrawThickLineClipped(const DrawTarget& target, const DrawCommand& cmd);

}  // namespace velmoor::raster
