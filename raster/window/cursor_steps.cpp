/*
 * Turns cursor positions into per-frame motion and keeps a locked cursor inside the image. A move
 * is added to the motion before it is tested against the margin, so the pull back to the centre
 * loses none of it. The pull itself raises skipNextMouseDelta, and the next move handled lowers it
 * again.
 */
#include "raster/window/cursor_steps.h"

#include "raster/window/cursor_lock.h"
#include "raster/window/frame_input.h"
#include "raster/window/window_layout.h"
#include "raster/window/window_state.h"
#include "raster/window/window_system.h"

namespace velmoor {

void HandleMouseMove(int32_t x, int32_t y) noexcept {
  WindowState& s = g_windowState;
  s.mouseClientX = x;
  s.mouseClientY = y;
  // The new position becomes the starting point whatever it is, even if it is not exactly the
  // centre.
  if (s.skipNextMouseDelta) {
    s.skipNextMouseDelta = 0;
    s.haveLastMouse = 1;
    s.lastMouseX = x;
    s.lastMouseY = y;
    return;
  }
  if (s.haveLastMouse) RecordMouseMotion(s.lastMouseX, s.lastMouseY, x, y);
  s.lastMouseX = x;
  s.lastMouseY = y;
  s.haveLastMouse = 1;
  if (s.cursorLocked) {
    UpdateLayout(s.surfaceWidth, s.surfaceHeight);
    // With a 640 x 480 image at (0, 0), a move from x 590 to 600 adds 10, passes the limit of 592
    // and sends the cursor to (320, 240).
    if (IsWithinRecenterMargin(x, y, CurrentLayout())) RecenterCursor();
  }
}

void RecenterCursor() noexcept {
  WindowState& s = g_windowState;
  if (s.window == nullptr || !s.cursorLocked) return;
  s.haveLastMouse = 1;
  // Stored before MoveCursorTo, so a move event handled inside that call already finds the flag
  // and the new positions.
  s.skipNextMouseDelta = 1;
  const ClientPoint centre = RecenterPoint(CurrentLayout());
  s.mouseClientX = s.lastMouseX = centre.x;
  s.mouseClientY = s.lastMouseY = centre.y;
  window_system::MoveCursorTo(s.window, centre.x, centre.y);
}

void RefreshLockedCursor() noexcept {
  WindowState& s = g_windowState;
  if (s.window == nullptr || !s.cursorLocked) return;
  UpdateLayout(s.surfaceWidth, s.surfaceHeight);
  if (s.recenterPending) {
    s.recenterPending = 0;
    RecenterCursor();
  }
}

void RefreshCursor() noexcept {
  const WindowState& s = g_windowState;
  if (s.window == nullptr) return;
  window_system::ShowCursorShape(s.window, s.cursorHidden != 0);
}

void ReleaseCursor() noexcept {
  WindowState& s = g_windowState;
  s.cursorLocked = 0;
  s.recenterPending = 0;
  s.cursorHidden = 0;
  RefreshCursor();
}

}  // namespace velmoor
