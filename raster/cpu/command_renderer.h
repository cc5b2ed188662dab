// The CPU command renderer: an optional clear, then each Draw command in
// array order, later commands painting over earlier ones.
#pragma once

#include <cstdint>

#include "common/draw_command.h"
#include "common/result.h"
#include "raster/cpu/draw_target.h"

namespace velmoor::raster {

// Expects checked arguments. Stops at the first unsupported kind with
// kInvalidArgument, keeping the clear and the commands drawn before it.
Result RenderCommandList(uint32_t* pixels, int32_t width, int32_t height, const DrawCommand* cmds, uint32_t commandCount,
                         uint32_t background, bool clear);

// Draws the commands into the target's rows, in order, without a clear: the
// pixels RenderCommandList draws there. Commands whose rows all lie outside
// the target are passed over, but a command of an unsupported kind still
// stops the list with kInvalidArgument wherever it would have drawn, so
// every band of one list stops at the same command.
Result DrawCommandsInRows(const DrawTarget& target, const DrawCommand* cmds, uint32_t commandCount);

// Draws one command of kind rectangle, disc or line into the target.
void DrawSupportedCommand(const DrawTarget& target, const DrawCommand& cmd);

}  // namespace velmoor::raster
