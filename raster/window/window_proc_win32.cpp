#include "raster/window/window_proc_win32.h"

#include <cstdint>

#include "raster/window/window_events.h"
#include "raster/window/window_state.h"

namespace velmoor {
namespace {

// Mouse positions are the two signed 16-bit words of lParam: left of or above
// the client area (while the mouse is captured) they are negative.
int32_t LowWordSigned(LPARAM lParam) { return static_cast<int16_t>(static_cast<uint16_t>(lParam & 0xFFFF)); }
int32_t HighWordSigned(LPARAM lParam) { return static_cast<int16_t>(static_cast<uint16_t>((lParam >> 16) & 0xFFFF)); }

}  // namespace

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
      OnCloseRequested();
      return 0;
    case WM_SETFOCUS:
      OnFocusGained();
      return 0;
    case WM_KILLFOCUS:
      OnFocusLost();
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
      if ((lParam & 0xFFFF) == HTCLIENT && g_windowState.cursorHidden) {
        SetCursor(nullptr);
        return 1;
      }
      break;
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return 0;
    case WM_KEYUP:
      OnKeyUp(wParam);
      return 0;
    case WM_SYSKEYDOWN:
      // The default handling keeps Alt+F4 and the system menu working.
      OnKeyDown(wParam);
      break;
    case WM_SYSKEYUP:
      OnKeyUp(wParam);
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(LowWordSigned(lParam), HighWordSigned(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(LowWordSigned(lParam), HighWordSigned(lParam));
      // Captured, the button's release reaches the window wherever it happens.
      SetCapture(static_cast<HWND>(g_windowState.window));
      return 0;
    case WM_LBUTTONUP:
      OnLeftButtonUp(LowWordSigned(lParam), HighWordSigned(lParam));
      ReleaseCapture();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace velmoor
