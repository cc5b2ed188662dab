/*
 * Keeps the destination rectangle in g_windowState in step with the window's client area, falling
 * back to the identity layout when no client size can be had.
 */
#include "raster/window/window_layout.h"

#include "raster/window/window_state.h"
#include "raster/window/window_system.h"

namespace velmoor {
namespace {

void StoreLayout(const DestinationRect& rect) {
  WindowState& s = g_windowState;
  s.destX = rect.x;
  s.destY = rect.y;
  s.destWidth = rect.width;
  s.destHeight = rect.height;
}

}  // namespace

DestinationRect CurrentLayout() noexcept {
  const WindowState& s = g_windowState;
  return {s.destX, s.destY, s.destWidth, s.destHeight};
}

void UpdateLayout(int32_t width, int32_t height) noexcept {
  WindowState& s = g_windowState;
  s.surfaceWidth = width;
  s.surfaceHeight = height;
  // Stored ahead of the checks, so an early return leaves a rectangle that matches the new size,
  // not the previous one.
  StoreLayout(IdentityLayout(width, height));
  if (s.window == nullptr || width < 1 || height < 1) return;
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  if (!window_system::ClientSize(s.window, clientWidth, clientHeight)) return;
  StoreLayout(FitImage(width, height, clientWidth, clientHeight));
}

}  // namespace velmoor
