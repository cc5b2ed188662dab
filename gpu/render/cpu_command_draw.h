// Draws one command on the CPU exactly as the command shader does
// (gpu/render/shader_rules.h), fast: rectangles and the rows of a disc as
// runs of pixels, a line one run per row (shader_line_draw.h; where its
// products wrap, stamp by stamp, each painting only what the previous one
// did not cover). Pixels are written with the command's colour, each at
// least once; the surface is w x h pixels, row after row.
#pragma once

#include <cstdint>

#include "common/draw_command.h"
#include "gpu/render/pixel_box.h"

namespace velmoor {

// Draws only the part of `c` in `rows`; the shader's rules see the whole surface.
void DrawCommandOnCpu(const DrawCommand& c, uint32_t* surface, uint32_t w, uint32_t h, const RowWindow& rows);
inline void DrawCommandOnCpu(const DrawCommand& c, uint32_t* surface, uint32_t w, uint32_t h) {
  DrawCommandOnCpu(c, surface, w, h, AllRows(h));
}

}  // namespace velmoor
