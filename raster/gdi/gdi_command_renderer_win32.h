// Draw commands rendered through a host's GDI device context with cached
// brushes and pens, instead of into memory.
#pragma once

#include <windows.h>

#include <cstdint>

#include "common/draw_command.h"

namespace velmoor {

// Checks, in order: pixels null, width < 1, height < 1, width > 16384,
// height > 16384, dc null, cmds null, commandCount outside 0..1,000,000 (as
// unsigned). pixels is never read or written; width and height only size the
// clear. Returns kInvalidArgument on a failed check, at an unsupported kind
// (what came before stays drawn) or when a cache ran out of memory; GDI's own
// failures are not reported.
uint32_t RenderGdiCommands(const uint32_t* pixels, int32_t width, int32_t height, HDC dc, const DrawCommand* cmds, int32_t commandCount,
                           uint32_t background, int32_t clear) noexcept;

}  // namespace velmoor
