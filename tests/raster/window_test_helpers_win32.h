// Helpers for tests that drive the real window under Wine + Xvfb (or on
// Windows): client sizes, pointer placement, images in DIB sections and
// reading the client area back.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "tests/support/dib_surface_win32.h"
#include "velmoor/raster.h"

namespace velmoor::test {

// Windows open at the top-left corner of the screen; the pointer waits in the
// opposite corner, so no real motion reaches a test's window.
inline void MovePointerAway() { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1); }

// Lets the messages the system owes (a warped pointer's motion, focus and
// activation) arrive and be handled.
inline void SettleMessages() {
  for (int i = 0; i < 10; ++i) {
    Sleep(2);
    VelmoorRaster_PumpMessages();
  }
}

// Resizes the window to a width x height client area; false if the system
// gave another size.
inline bool SetClientSize(HWND window, int32_t width, int32_t height) {
  RECT outer{0, 0, width, height};
  AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
  SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client{};
  GetClientRect(window, &client);
  return client.right == width && client.bottom == height;
}

inline POINT ClientToScreenPoint(HWND window, int32_t x, int32_t y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  return p;
}

inline POINT PointerPosition() {
  POINT p{};
  GetCursorPos(&p);
  return p;
}

inline LPARAM PointParam(int32_t x, int32_t y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(y) & 0xFFFFu) << 16 | (static_cast<uint32_t>(x) & 0xFFFFu));
}

// The window's client area as it is on the screen.
inline std::vector<uint32_t> ReadClientArea(HWND window, int32_t width, int32_t height) {
  DibSurface copy(width, height);
  HDC windowDc = GetDC(window);
  BitBlt(copy.dc(), 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
  ReleaseDC(window, windowDc);
  GdiFlush();
  std::vector<uint32_t> pixels(copy.pixels(), copy.pixels() + static_cast<size_t>(width) * height);
  for (uint32_t& p : pixels) p &= 0xFFFFFFu;
  return pixels;
}

// The window's device context for one test.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() { ReleaseDC(window_, dc_); }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

}  // namespace velmoor::test
