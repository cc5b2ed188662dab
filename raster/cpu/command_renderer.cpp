/*
 * Checks each command's kind and passes it to the fill for that kind, over the whole buffer or
 * over one band's rows. DrawSupportedCommand reports no errors, so both list functions reject
 * unsupported kinds before calling it.
 */
#include "raster/cpu/command_renderer.h"

#include "common/pixel_buffer.h"
#include "raster/cpu/command_rows.h"
#include "raster/cpu/primitives.h"

namespace velmoor::raster {

namespace {

bool IsSupportedKind(int32_t kind) { return kind == kDrawRect || kind == kDrawDisc || kind == kDrawLine; }

}  // namespace

void DrawSupportedCommand(const DrawTarget& target, const DrawCommand& cmd) {
  switch (cmd.kind) {
    case kDrawRect:
      FillRectClipped(target, cmd.x1, cmd.y1, cmd.x2, cmd.y2, cmd.color);
      break;
    case kDrawDisc:
      FillDiscClipped(target, cmd);
      break;
    default:
      // Lines land here, as would any unsupported kind, so callers must rule those out first.
      DrawThickLineClipped(target, cmd);
  }
}

Result RenderCommandList(uint32_t* pixels, int32_t width, int32_t height, const DrawCommand* cmds, uint32_t commandCount,
                         uint32_t background, bool clear) {
  if (clear) FillPixels(pixels, width, height, background);
  const DrawTarget target = WholeBuffer(pixels, width, height);
  for (uint32_t i = 0; i < commandCount; ++i) {
    if (!IsSupportedKind(cmds[i].kind)) return kInvalidArgument;
    DrawSupportedCommand(target, cmds[i]);
  }
  return kOk;
}

Result DrawCommandsInRows(const DrawTarget& target, const DrawCommand* cmds, uint32_t commandCount) {
  for (uint32_t i = 0; i < commandCount; ++i) {
    const CommandRows reach = RowsOfCommand(cmds[i], target.width, target.height);
    // Has to precede RowsMeet: kListStops unpacks to top row 65535, which meets no band, so the
    // command would be skipped and the list would go on.
    if (reach == kListStops) return kInvalidArgument;
    if (RowsMeet(reach, target.top, target.bottom)) DrawSupportedCommand(target, cmds[i]);
  }
  return kOk;
}

}  // namespace velmoor::raster
