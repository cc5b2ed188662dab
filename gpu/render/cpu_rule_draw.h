// Commands whose pixels are promised to be the CPU renderer's, whatever their
// coordinates: rectangles, discs (one of even diameter without the CPU's
// pixel past its square, as the GPU draws it) and lines of length > 0 that
// are horizontal, vertical or at exactly 45 degrees, of any thickness. The
// shader computes in 32-bit integers that wrap; where that arithmetic
// overflows on such a command, its pixels are no longer the CPU renderer's,
// so the command is kept off the GPU and drawn here by the CPU renderer's
// rule: coordinates in 64 bits, a disc's rows by the square root of
// r^2 - dy^2 taken in double precision and truncated (for r below 2^26 the
// exact integer root, so exactly the pixels with dx^2 + dy^2 <= r^2).
//
// Exactly when, on a w x h surface:
// - a rectangle: its box with wrapped right and bottom ends covers other
//   pixels of the surface than its exact box (an end past 2^31 - 1 wraps
//   negative and the shader draws nothing; one below -2^31 wraps positive
//   and it draws what the CPU does not);
// - a disc: the shader's loops visit no pixel (a wrapped end) while the
//   CPU's disc has one on the surface; or they visit pixels and a 32-bit
//   step on them overflows: an end, the centre x1 + r or y1 + r, r * r (r
//   above 46,340: odd diameters from 92,683), or dx * dx + dy * dy at the
//   visited pixel farthest from the centre (from r = 32,768 on, where a
//   corner's sum reaches 2^31), which the shader then draws outside the
//   circle;
// - a line of those directions: more than 46,340 steps. Up to there both
//   distances fit 32 bits and no product d * at wraps; beyond, the last
//   step's product wraps, or a distance does.
#pragma once

#include <cstdint>

#include "common/draw_command.h"
#include "gpu/render/pixel_box.h"

namespace velmoor {

// The shader's pixels for `c` differ from the CPU renderer's (see above).
bool WrapsAwayFromCpuPixels(const DrawCommand& c, uint32_t w, uint32_t h);

// Draws `c` (one of the kinds above) by the CPU renderer's rule, only into
// `rows`: its pixels, but for an even disc's one past its square.
void DrawCommandByCpuRule(const DrawCommand& c, uint32_t* surface, uint32_t w, const RowWindow& rows);

}  // namespace velmoor
