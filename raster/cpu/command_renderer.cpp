#include "raster/cpu/command_renderer.h"

#include <algorithm>

#include "common/pixel_buffer.h"
#include "raster/cpu/primitives.h"

namespace velmoor::raster {

namespace {

// Whether the rows a command can write, a superset of those it does write,
// meet [top, bottom). Only called for supported kinds.
bool MayReachRows(const DrawCommand& cmd, int64_t top, int64_t bottom) {
  int64_t first = 0, end = 0;  // rows first .. end - 1
  switch (cmd.kind) {
    case kDrawRect:
      first = cmd.y1, end = int64_t{cmd.y1} + cmd.y2;
      break;
    case kDrawDisc:
      first = cmd.y1, end = int64_t{cmd.y1} + cmd.x2;
      break;
    default: {  // kDrawLine: every stamp lies within rad rows of the endpoints' rows
      const int64_t rad = cmd.width > 0 ? cmd.width / 2 : 0;
      first = std::min(cmd.y1, cmd.y2) - rad, end = std::max(cmd.y1, cmd.y2) + rad + 1;
    }
  }
  return first < bottom && end > top && first < end;
}

template <bool kPassOverOtherRows>
Result DrawCommands(const DrawTarget& target, const DrawCommand* cmds, uint32_t commandCount) {
  for (uint32_t i = 0; i < commandCount; ++i) {
    const DrawCommand& cmd = cmds[i];
    if (cmd.kind != kDrawRect && cmd.kind != kDrawDisc && cmd.kind != kDrawLine) return kInvalidArgument;
    if (kPassOverOtherRows && !MayReachRows(cmd, target.top, target.bottom)) continue;
    switch (cmd.kind) {
      case kDrawRect:
        FillRectClipped(target, cmd.x1, cmd.y1, cmd.x2, cmd.y2, cmd.color);
        break;
      case kDrawDisc:
        FillDiscClipped(target, cmd);
        break;
      default:
        DrawThickLineClipped(target, cmd);
    }
  }
  return kOk;
}

}  // namespace

Result RenderCommandList(uint32_t* pixels, int32_t width, int32_t height, const DrawCommand* cmds, uint32_t commandCount,
                         uint32_t background, bool clear) {
  if (clear) FillPixels(pixels, width, height, background);
  return DrawCommands<false>(WholeBuffer(pixels, width, height), cmds, commandCount);
}

Result DrawCommandsInRows(const DrawTarget& target, const DrawCommand* cmds, uint32_t commandCount) {
  return DrawCommands<true>(target, cmds, commandCount);
}

}  // namespace velmoor::raster
