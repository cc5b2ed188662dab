#include "raster/window/frame_loop.h"

#include "common/pixel_buffer.h"
#include "raster/window/counter.h"
#include "raster/window/cursor_steps.h"
#include "raster/window/frame_input.h"
#include "raster/window/window_state.h"
#include "raster/window/window_system.h"

namespace velmoor {

VelmoorWindowHandle CreateRasterWindow(int32_t width, int32_t height, const VelmoorChar16* title) noexcept {
  WindowState& s = g_windowState;
  if (!IsValidSurfaceSize(width, height) || s.window != nullptr) return nullptr;

  window_system::OuterSize outer;
  if (!window_system::PrepareWindow(width, height, outer)) return nullptr;

  ResetWindowState();
  // Events of the creation itself still see no window.
  const VelmoorWindowHandle window = window_system::CreatePlatformWindow(outer, title);
  if (window == nullptr) return nullptr;
  s.window = window;

  s.surfaceWidth = s.destWidth = width;
  s.surfaceHeight = s.destHeight = height;
  s.mouseClientX = width / 2;
  s.mouseClientY = height / 2;
  s.counterFrequency = CounterFrequency();

  window_system::ShowPlatformWindow(window);
  window_system::DrainMessages();
  return window;
}

void DestroyRasterWindow() noexcept {
  WindowState& s = g_windowState;
  if (s.window == nullptr) return;
  s.cursorLocked = 0;
  window_system::DestroyPlatformWindow(s.window);
  // Also clears the close request that the destruction has just made.
  ResetWindowState();
}

void BeginFrame() noexcept {
  // The new frame starts with what the last present's drain read; input
  // arriving in this drain counts for it too.
  StartFrameInput();
  RefreshLockedCursor();
  window_system::DrainMessages();
  g_windowState.lastPumpTime = ReadCounter();
}

void PumpMessages() noexcept { window_system::DrainMessages(); }

bool WindowShouldClose() noexcept { return g_windowState.closeRequested != 0; }

void LeaveWindowOfParent() noexcept {
  if (!window_system::WindowInheritedFromParent()) return;
  window_system::ForgetInheritedWindow();
  ResetWindowState();
}

}  // namespace velmoor
