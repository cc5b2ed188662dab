/*
 * Answers the host's input queries from g_windowState and writes its cursor settings there. The
 * queries drain no messages, so the answers change only as events are handled elsewhere. The
 * cursor is stored in client pixels and mapped to the surface on each query, using the destination
 * rectangle held at that moment.
 */
#include "raster/window/input.h"

#include "raster/window/cursor_steps.h"
#include "raster/window/surface_mapping.h"
#include "raster/window/window_state.h"

namespace velmoor {

// The range test comes first, so a code beyond the table is never used as an index.
bool IsKeyDown(uint32_t key) noexcept { return key < kKeyCount && g_windowState.keyDown[key] != 0; }
bool IsKeyPressed(uint32_t key) noexcept { return key < kKeyCount && g_windowState.keyPressed[key] != 0; }

int32_t SurfaceMouseX() noexcept {
  const WindowState& s = g_windowState;
  return MapClientToSurface(s.mouseClientX, s.destX, s.destWidth, s.surfaceWidth);
}

int32_t SurfaceMouseY() noexcept {
  const WindowState& s = g_windowState;
  return MapClientToSurface(s.mouseClientY, s.destY, s.destHeight, s.surfaceHeight);
}

void SetCursorHidden(int32_t hidden) noexcept {
  g_windowState.cursorHidden = hidden != 0 ? 1 : 0;
  RefreshCursor();
}

void SetCursorLocked(int32_t locked) noexcept {
  WindowState& s = g_windowState;
  // Locking a locked cursor owes no second recentre.
  if (locked != 0 && !s.cursorLocked) s.recenterPending = 1;
  if (locked == 0) s.recenterPending = 0;
  s.cursorLocked = locked != 0 ? 1 : 0;
  // Needs cursorLocked already set, since it returns at once for an unlocked cursor; with a window
  // open, it makes the pending recentre now.
  if (locked != 0) RefreshLockedCursor();
}

}  // namespace velmoor
