// A line command drawn on the CPU with the command shader's exact rules
// (shader_rules.h), at a cost set by what can reach the surface, not by the
// line's length.
//
// The shader's point at step `at` of `steps` is (x1 + dx at / steps, y1 +
// dy at / steps), the products taken in wrapping 32-bit arithmetic. While no
// product wraps, both coordinates move monotonically, the major one by one
// pixel a step and the other by at most one, so the stamps that reach a row
// come from one range of steps and cover one run of it: each row is filled
// once, its run found in closed form, whatever the thickness. Once the products
// wrap (beyond 46,340 steps, or an axis distance of -2^31), a point's offset
// from (x1, y1) is the wrapped product divided by the steps, at most 2^31 /
// steps either way, and the points come back near the start over and over:
// the steps whose point can reach the surface are found modulo 2^32, by
// Euclid's steps (modular_search.h), or the walk is split into threads that
// each move slowly (near_return.h), whichever costs less. Within one command
// every pixel gets the same colour, so only the set of pixels drawn matters,
// never the order of the stamps.
#pragma once

#include <cstdint>

#include "common/draw_command.h"
#include "gpu/render/pixel_box.h"

namespace velmoor {

// Draws the kind-3 command `c` onto the w x h surface, only into `rows`.
void DrawShaderLine(const DrawCommand& c, uint32_t* surface, uint32_t w, uint32_t h, const RowWindow& rows);
inline void DrawShaderLine(const DrawCommand& c, uint32_t* surface, uint32_t w, uint32_t h) {
  DrawShaderLine(c, surface, w, h, AllRows(h));
}

// How the line would be drawn, for tests and timing: which walk, and its
// estimated cost in steps.
enum class LineWalk { kPoint, kNone, kUnwrapped, kAlongX, kAlongY, kThreads };
LineWalk ChosenLineWalk(const DrawCommand& c, uint32_t w, uint32_t h);

// The same drawing with the walk forced (kAlongX, kAlongY, kThreads), where
// the line's products wrap; tests hold each walk to the plain one.
void DrawShaderLineWith(LineWalk walk, const DrawCommand& c, uint32_t* surface, uint32_t w, uint32_t h, const RowWindow& rows);

}  // namespace velmoor
