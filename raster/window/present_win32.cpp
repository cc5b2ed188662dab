// The copy into the window on Windows: GDI from the host's device context.
#include <windows.h>

#include "raster/gdi/drawing_object_caches_win32.h"
#include "raster/window/window_system.h"

namespace velmoor::window_system {

// Paints the whole client area; the image covers its part right after.
// Without a brush (out of memory, or GDI refused one) the bars keep what they
// showed and the frame goes on.
void FillBorder(VelmoorWindowHandle window, VelmoorDeviceContext target, uint32_t background, const DestinationRect&) noexcept {
  RECT client{};
  if (!GetClientRect(static_cast<HWND>(window), &client)) return;
  HBRUSH brush = nullptr;
  if (!GetCachedBrush(background, brush) || brush == nullptr) return;
  FillRect(static_cast<HDC>(target), &client, brush);
}

bool CopyImage(VelmoorDeviceContext target, VelmoorDeviceContext source, int32_t width, int32_t height,
               const DestinationRect& dest) noexcept {
  const auto targetDc = static_cast<HDC>(target);
  const auto sourceDc = static_cast<HDC>(source);
  if (dest == IdentityLayout(width, height)) return BitBlt(targetDc, 0, 0, width, height, sourceDc, 0, 0, SRCCOPY) != 0;
  // Drops or repeats pixels without blending them: the fastest stretch.
  SetStretchBltMode(targetDc, COLORONCOLOR);
  return StretchBlt(targetDc, dest.x, dest.y, dest.width, dest.height, sourceDc, 0, 0, width, height, SRCCOPY) != 0;
}

}  // namespace velmoor::window_system
