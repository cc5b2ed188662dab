// The CPU command renderer on several threads: the surface is cut into bands
// of whole rows, and each band draws every command that can reach it, in
// order, so overlaps end as they do on one thread.
#pragma once

#include <cstdint>

#include "common/draw_command.h"
#include "common/result.h"
#include "raster/cpu/band_plan.h"

namespace velmoor::raster {

// RenderCommandList's pixels and result on up to `threads` threads (0: one
// per processor this process may use; more than that are not used). A small
// frame is drawn on the calling thread alone. Expects checked arguments.
Result RenderCommandListThreaded(uint32_t* pixels, int32_t width, int32_t height, const DrawCommand* cmds, uint32_t commandCount,
                                 uint32_t background, bool clear, uint32_t threads) noexcept;

// The same with the cut chosen by the caller (any plan whose bands cover the
// height), as RenderCommandListThreaded does after PlanBands.
Result RenderCommandListInBands(uint32_t* pixels, int32_t width, int32_t height, const DrawCommand* cmds, uint32_t commandCount,
                                uint32_t background, bool clear, const BandPlan& plan) noexcept;

}  // namespace velmoor::raster
