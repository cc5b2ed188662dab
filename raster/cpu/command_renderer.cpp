#include "raster/cpu/command_renderer.h"

#include "common/pixel_buffer.h"
#include "raster/cpu/primitives.h"

namespace velmoor::raster {

Result RenderCommandList(uint32_t* pixels, int32_t width, int32_t height, const DrawCommand* cmds, uint32_t commandCount,
                         uint32_t background, bool clear) {
  if (clear) FillPixels(pixels, width, height, background);
  for (uint32_t i = 0; i < commandCount; ++i) {
    const DrawCommand& cmd = cmds[i];
    switch (cmd.kind) {
      case kDrawRect:
        FillRectClipped(pixels, width, height, cmd.x1, cmd.y1, cmd.x2, cmd.y2, cmd.color);
        break;
      case kDrawDisc:
        FillDiscClipped(pixels, width, height, cmd);
        break;
      case kDrawLine:
        DrawThickLineClipped(pixels, width, height, cmd);
        break;
      default:
        return kInvalidArgument;
    }
  }
  return kOk;
}

}  // namespace velmoor::raster
