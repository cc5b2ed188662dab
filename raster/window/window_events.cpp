#include "raster/window/window_events.h"

#include "raster/window/cursor_steps.h"
#include "raster/window/frame_input.h"
#include "raster/window/virtual_keys.h"
#include "raster/window/window_state.h"

namespace velmoor {

void OnCloseRequested() noexcept {
  // The host decides when the window goes: closing only asks.
  g_windowState.closeRequested = 1;
}

void OnFocusGained() noexcept { RefreshLockedCursor(); }

void OnFocusLost() noexcept { ReleaseCursor(); }

void OnKeyDown(uint64_t key) noexcept {
  if (key >= kKeyCount) return;
  WindowState& s = g_windowState;
  // Auto-repeat finds the key already down and is not a new press.
  if (!s.keyDown[key]) RecordKeyPressed(static_cast<uint32_t>(key));
  s.keyDown[key] = 1;
  if (key == kVkEscape) ReleaseCursor();
}

void OnKeyUp(uint64_t key) noexcept {
  if (key < kKeyCount) g_windowState.keyDown[key] = 0;
}

void OnMouseMove(int32_t x, int32_t y) noexcept { HandleMouseMove(x, y); }

void OnLeftButtonDown(int32_t x, int32_t y) noexcept {
  HandleMouseMove(x, y);
  RecordMouseClicked();
  g_windowState.mouseDown = 1;
}

void OnLeftButtonUp(int32_t x, int32_t y) noexcept {
  HandleMouseMove(x, y);
  g_windowState.mouseDown = 0;
}

}  // namespace velmoor
