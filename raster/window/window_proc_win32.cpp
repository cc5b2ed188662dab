#include "raster/window/window_proc_win32.h"

#include <cstdint>

#include "raster/window/window_state_win32.h"
#include "raster/window/window_steps_win32.h"

namespace velmoor {
namespace {

constexpr WPARAM kKeyCount = 256;

// Mouse positions are the two signed 16-bit words of lParam: left of or above
// the client area (while the mouse is captured) they are negative.
int32_t LowWordSigned(LPARAM lParam) { return static_cast<int16_t>(static_cast<uint16_t>(lParam & 0xFFFF)); }
int32_t HighWordSigned(LPARAM lParam) { return static_cast<int16_t>(static_cast<uint16_t>((lParam >> 16) & 0xFFFF)); }

void KeyDown(WPARAM key) {
  if (key >= kKeyCount) return;
  WindowState& s = g_windowState;
  // Auto-repeat finds the key already down and is not a new press.
  if (!s.keyDown[key]) s.keyPressed[key] = 1;
  s.keyDown[key] = 1;
  if (key == VK_ESCAPE) ReleaseCursor();
}

void KeyUp(WPARAM key) {
  if (key < kKeyCount) g_windowState.keyDown[key] = 0;
}

}  // namespace

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  WindowState& s = g_windowState;
  switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
      // The host decides when the window goes: closing only asks.
      s.closeRequested = 1;
      return 0;
    case WM_SETFOCUS:
      RefreshLockedCursor();
      return 0;
    case WM_KILLFOCUS:
      ReleaseCursor();
      return 0;
    case WM_PAINT: {
      // The next present repaints the client area; validating it here stops
      // the system from sending WM_PAINT again and again.
      PAINTSTRUCT paint{};
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SETCURSOR:
      if ((lParam & 0xFFFF) == HTCLIENT && s.cursorHidden) {
        SetCursor(nullptr);
        return 1;
      }
      break;
    case WM_KEYDOWN:
      KeyDown(wParam);
      return 0;
    case WM_KEYUP:
      KeyUp(wParam);
      return 0;
    case WM_SYSKEYDOWN:
      // The default handling keeps Alt+F4 and the system menu working.
      KeyDown(wParam);
      break;
    case WM_SYSKEYUP:
      KeyUp(wParam);
      break;
    case WM_MOUSEMOVE:
      HandleMouseMove(LowWordSigned(lParam), HighWordSigned(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      HandleMouseMove(LowWordSigned(lParam), HighWordSigned(lParam));
      s.mouseClicked = 1;
      s.mouseDown = 1;
      // Captured, the button's release reaches the window wherever it happens.
      SetCapture(s.window);
      return 0;
    case WM_LBUTTONUP:
      HandleMouseMove(LowWordSigned(lParam), HighWordSigned(lParam));
      s.mouseDown = 0;
      ReleaseCapture();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace velmoor
