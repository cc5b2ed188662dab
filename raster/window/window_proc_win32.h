// The window procedure of the window class: turns the window's messages into
// the window events of window_events.h.
#pragma once

#include <windows.h>

namespace velmoor {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

}  // namespace velmoor
