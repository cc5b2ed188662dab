// The one window of the process and the frame loop around it.
#pragma once

#include <windows.h>

#include <cstdint>

namespace velmoor {

inline constexpr wchar_t kWindowClassName[] = L"VelmoorRasterWindow";
inline constexpr wchar_t kDefaultWindowTitle[] = L"Velmoor App";

// Opens the window with a width x height client area (1..16384 each); null
// when the size is refused, a window is already open, or the system fails.
HWND CreateRasterWindow(int32_t width, int32_t height, const wchar_t* title) noexcept;
// Destroys the window, if any, and resets the whole window state.
void DestroyRasterWindow() noexcept;
// Clears the per-frame input, then drains the messages.
void BeginFrame() noexcept;
bool WindowShouldClose() noexcept;

}  // namespace velmoor
