/*
 * Turns cursor positions into accumulated motion and keeps a locked cursor away from the image's
 * edges, through user32 calls and g_windowState. A motion event updates the position and the
 * delta, then lays out again and may recentre; recentring in turn marks the next motion event as
 * one to swallow. Locking is only read here, while releasing clears it.
 */
#include "raster/window/window_steps_win32.h"

#include "raster/window/cursor_lock.h"
#include "raster/window/layout.h"
#include "raster/window/window_state_win32.h"

namespace velmoor {
namespace {

DestinationRect CurrentLayout() {
  const WindowState& s = g_windowState;
  return {s.destX, s.destY, s.destWidth, s.destHeight};
}

void StoreLayout(const DestinationRect& rect) {
  WindowState& s = g_windowState;
  s.destX = rect.x;
  s.destY = rect.y;
  s.destWidth = rect.width;
  s.destHeight = rect.height;
}

}  // namespace

HCURSOR ArrowCursor() noexcept { return LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */); }

void UpdateLayout(int32_t width, int32_t height) noexcept {
  WindowState& s = g_windowState;
  s.surfaceWidth = width;
  s.surfaceHeight = height;
  StoreLayout(IdentityLayout(width, height));
  if (s.window == nullptr || width < 1 || height < 1) return;
  RECT client{};
  if (!GetClientRect(s.window, &client)) return;
  // A client rectangle always starts at (0, 0), so these fit in 32 bits.
  const int64_t clientWidth = int64_t{client.right} - client.left;
  const int64_t clientHeight = int64_t{client.bottom} - client.top;
  // A minimized window has an empty client area: the identity layout stored above then stays.
  if (clientWidth < 1 || clientHeight < 1 || clientWidth > INT32_MAX || clientHeight > INT32_MAX) return;
  StoreLayout(FitImage(width, height, static_cast<int32_t>(clientWidth), static_cast<int32_t>(clientHeight)));
}

void HandleMouseMove(int32_t x, int32_t y) noexcept {
  WindowState& s = g_windowState;
  s.mouseClientX = x;
  s.mouseClientY = y;
  // This event only sets a new base: after a recentre to x = 400, an event at 402 adds nothing,
  // and one at 405 is then measured from 402.
  if (s.skipNextMouseDelta) {
    s.skipNextMouseDelta = 0;
    s.haveLastMouse = 1;
    s.lastMouseX = x;
    s.lastMouseY = y;
    return;
  }
  if (s.haveLastMouse) {
    s.mouseDeltaX = AccumulateDelta(s.mouseDeltaX, s.lastMouseX, x);
    s.mouseDeltaY = AccumulateDelta(s.mouseDeltaY, s.lastMouseY, y);
  }
  s.lastMouseX = x;
  s.lastMouseY = y;
  s.haveLastMouse = 1;
  if (s.cursorLocked) {
    // The client area may have changed since the last layout, and the margin test needs the
    // current rectangle.
    UpdateLayout(s.surfaceWidth, s.surfaceHeight);
    if (IsWithinRecenterMargin(x, y, CurrentLayout())) RecenterCursor();
  }
}

void RecenterCursor() noexcept {
  WindowState& s = g_windowState;
  if (s.window == nullptr || !s.cursorLocked) return;
  s.haveLastMouse = 1;
  s.skipNextMouseDelta = 1;
  const ClientPoint centre = RecenterPoint(CurrentLayout());
  // The record moves at once, so the centre is already the known position before the motion
  // message arrives.
  s.mouseClientX = s.lastMouseX = centre.x;
  s.mouseClientY = s.lastMouseY = centre.y;
  POINT screen{centre.x, centre.y};
  ClientToScreen(s.window, &screen);
  SetCursorPos(screen.x, screen.y);
}

void RefreshLockedCursor() noexcept {
  WindowState& s = g_windowState;
  if (s.window == nullptr || !s.cursorLocked) return;
  UpdateLayout(s.surfaceWidth, s.surfaceHeight);
  if (s.recenterPending) {
    // Cleared as it is made, so later calls only refresh the layout until a recentre is owed
    // again.
    s.recenterPending = 0;
    RecenterCursor();
  }
}

void RefreshCursor() noexcept {
  const WindowState& s = g_windowState;
  if (s.window == nullptr) return;
  SetCursor(s.cursorHidden ? nullptr : ArrowCursor());
}

void ReleaseCursor() noexcept {
  WindowState& s = g_windowState;
  s.cursorLocked = 0;
  s.recenterPending = 0;
  // Must precede RefreshCursor, which picks the cursor from this flag.
  s.cursorHidden = 0;
  RefreshCursor();
}

void DrainMessages() noexcept {
  MSG message;
  // The null window filter also takes messages of the thread's other windows.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace velmoor
