// The CPU command renderer: an optional clear, then each Draw command in
// array order, later commands painting over earlier ones.
#pragma once

#include <cstdint>

#include "common/draw_command.h"
#include "common/result.h"

namespace velmoor::raster {

// Expects checked arguments. Stops at the first unsupported kind with
// kInvalidArgument, keeping the clear and the commands drawn before it.
Result RenderCommandList(uint32_t* pixels, int32_t width, int32_t height, const DrawCommand* cmds, uint32_t commandCount,
                         uint32_t background, bool clear);

}  // namespace velmoor::raster
