#include "raster/window/frame_loop_win32.h"

#include <cstring>

#include "common/pixel_buffer.h"
#include "raster/window/window_proc_win32.h"
#include "raster/window/window_state_win32.h"
#include "raster/window/window_steps_win32.h"

namespace velmoor {
namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;

WNDCLASSW WindowClass(HINSTANCE instance) {
  WNDCLASSW windowClass{};
  windowClass.style = 0;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = ArrowCursor();
  windowClass.lpszClassName = kWindowClassName;
  return windowClass;
}

// Registers the class, again on every creation; one that already exists
// counts as registered. The class belongs to the executable and outlives this
// library: if a previous load of the library (since unloaded) or another copy
// of it registered the class, its window procedure is not ours, and windows of
// it would call into freed code or feed another copy's state. Such a class is
// registered anew with our procedure.
bool RegisterWindowClass(HINSTANCE instance) {
  const WNDCLASSW windowClass = WindowClass(instance);
  if (RegisterClassW(&windowClass) != 0) return true;
  if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  WNDCLASSW existing{};
  if (GetClassInfoW(instance, kWindowClassName, &existing) && existing.lpfnWndProc == WindowProc) return true;
  if (!UnregisterClassW(kWindowClassName, instance)) return false;
  return RegisterClassW(&windowClass) != 0;
}

}  // namespace

HWND CreateRasterWindow(int32_t width, int32_t height, const wchar_t* title) noexcept {
  WindowState& s = g_windowState;
  if (!IsValidSurfaceSize(width, height) || s.window != nullptr) return nullptr;

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterWindowClass(instance)) return nullptr;

  RECT outer{0, 0, width, height};
  if (!AdjustWindowRect(&outer, kWindowStyle, FALSE)) return nullptr;

  ResetWindowState();
  // Messages sent during creation still see no window.
  const HWND window = CreateWindowExW(0, kWindowClassName, title != nullptr ? title : kDefaultWindowTitle, kWindowStyle, CW_USEDEFAULT,
                                      CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return nullptr;
  s.window = window;

  s.surfaceWidth = s.destWidth = width;
  s.surfaceHeight = s.destHeight = height;
  s.mouseClientX = width / 2;
  s.mouseClientY = height / 2;

  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  s.counterFrequency = frequency.QuadPart;

  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  DrainMessages();
  return window;
}

void DestroyRasterWindow() noexcept {
  WindowState& s = g_windowState;
  if (s.window == nullptr) return;
  s.cursorLocked = 0;
  DestroyWindow(s.window);
  // Also clears the close request that WM_DESTROY has just made.
  ResetWindowState();
}

void BeginFrame() noexcept {
  WindowState& s = g_windowState;
  // Reset before the drain, so input arriving now counts for this frame.
  std::memset(s.keyPressed, 0, sizeof s.keyPressed);
  s.mouseDeltaX = 0;
  s.mouseDeltaY = 0;
  s.mouseClicked = 0;
  RefreshLockedCursor();
  DrainMessages();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  s.lastPumpTime = now.QuadPart;
}

bool WindowShouldClose() noexcept { return g_windowState.closeRequested != 0; }

}  // namespace velmoor
