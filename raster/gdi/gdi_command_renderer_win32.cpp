#include "raster/gdi/gdi_command_renderer_win32.h"

#include "common/pixel_buffer.h"
#include "common/result.h"
#include "common/saturating_int.h"
#include "raster/gdi/drawing_object_caches_win32.h"
#include "raster/gdi/scoped_selection_win32.h"

namespace velmoor {
namespace {

// Right and bottom edges are left or top plus an extent; sums beyond the
// 32-bit range are pinned to it rather than wrapped.
RECT BoxOf(int32_t left, int32_t top, int32_t width, int32_t height) noexcept {
  return RECT{left, top, SaturatingAdd(left, width), SaturatingAdd(top, height)};
}

bool FillWithCachedBrush(HDC dc, const RECT& rect, uint32_t color) noexcept {
  HBRUSH brush = nullptr;
  if (!GetCachedBrush(color, brush)) return false;
  if (brush != nullptr) FillRect(dc, &rect, brush);
  return true;
}

bool DrawRect(HDC dc, const DrawCommand& cmd) noexcept { return FillWithCachedBrush(dc, BoxOf(cmd.x1, cmd.y1, cmd.x2, cmd.y2), cmd.color); }

// A filled ellipse in the square of side x2 with no outline: the null pen is
// selected for the call; pen then brush are selected back.
bool DrawDisc(HDC dc, const DrawCommand& cmd) noexcept {
  HBRUSH brush = nullptr;
  if (!GetCachedBrush(cmd.color, brush)) return false;
  const ScopedSelection brushSelection(dc, brush);
  const ScopedSelection penSelection(dc, GetStockObject(NULL_PEN));
  const RECT box = BoxOf(cmd.x1, cmd.y1, cmd.x2, cmd.x2);
  Ellipse(dc, box.left, box.top, box.right, box.bottom);
  return true;
}

// Leaves the current position at (x2, y2), as LineTo does.
bool DrawLine(HDC dc, const DrawCommand& cmd) noexcept {
  HPEN pen = nullptr;
  if (!GetCachedPen(cmd.color, cmd.width, pen)) return false;
  const ScopedSelection penSelection(dc, pen);
  MoveToEx(dc, cmd.x1, cmd.y1, nullptr);
  LineTo(dc, cmd.x2, cmd.y2);
  return true;
}

}  // namespace

uint32_t RenderGdiCommands(const uint32_t* pixels, int32_t width, int32_t height, HDC dc, const DrawCommand* cmds, int32_t commandCount,
                           uint32_t background, int32_t clear) noexcept {
  if (!IsValidPixelBuffer(pixels, width, height)) return kInvalidArgument;
  if (dc == nullptr) return kInvalidArgument;
  if (cmds == nullptr) return kInvalidArgument;
  if (static_cast<uint32_t>(commandCount) > kMaxCommandCount) return kInvalidArgument;

  if (clear != 0 && !FillWithCachedBrush(dc, RECT{0, 0, width, height}, background)) return kInvalidArgument;
  for (int32_t i = 0; i < commandCount; ++i) {
    const DrawCommand& cmd = cmds[i];
    bool drawn;
    switch (cmd.kind) {
      case kDrawRect:
        drawn = DrawRect(dc, cmd);
        break;
      case kDrawDisc:
        drawn = DrawDisc(dc, cmd);
        break;
      case kDrawLine:
        drawn = DrawLine(dc, cmd);
        break;
      default:
        return kInvalidArgument;
    }
    if (!drawn) return kInvalidArgument;
  }
  return kOk;
}

}  // namespace velmoor
