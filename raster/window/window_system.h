// What the frame loop, the cursor steps and presentation need from the window
// system: one implementation per system (window_system_win32.cpp,
// window_system_x11.cpp), chosen by CMake. Everything here is a platform call
// and its objects; the rules that decide when to make the calls are portable.
#pragma once

#include <cstdint>

#include "raster/window/layout.h"
#include "velmoor/types.h"

namespace velmoor::window_system {

// Outer size of a window whose client area is the size asked for.
struct OuterSize {
  int32_t width = 0;
  int32_t height = 0;
};

// Everything creation needs before the window state is reset: the window
// class, the outer size, the window system itself. False: no window can be
// made, and nothing has changed.
bool PrepareWindow(int32_t clientWidth, int32_t clientHeight, OuterSize& outer) noexcept;

// Creates the window (still hidden); null on failure. The window state is
// already reset, and its `window` is still null while this runs.
VelmoorWindowHandle CreatePlatformWindow(const OuterSize& outer, const VelmoorChar16* title) noexcept;

// Shows the window that CreatePlatformWindow made.
void ShowPlatformWindow(VelmoorWindowHandle window) noexcept;

// Destroys the window and gives back what it held.
void DestroyPlatformWindow(VelmoorWindowHandle window) noexcept;

// Takes and handles every event waiting for the window (on Windows every
// message of the calling thread); never waits.
void DrainMessages() noexcept;

// The client area's size; false when the system cannot tell.
bool ClientSize(VelmoorWindowHandle window, int32_t& width, int32_t& height) noexcept;

// Moves the cursor to client position (x, y).
void MoveCursorTo(VelmoorWindowHandle window, int32_t x, int32_t y) noexcept;

// Shows no cursor (hidden) or the arrow over the client area.
void ShowCursorShape(VelmoorWindowHandle window, bool hidden) noexcept;

// Paints the bars of the window's client area in `background` (0x00RRGGBB):
// once the image is copied into `dest`, everything outside it has that
// colour. Failures are not reported: the bars keep what they showed.
void FillBorder(VelmoorWindowHandle window, VelmoorDeviceContext target, uint32_t background, const DestinationRect& dest) noexcept;

// Copies the width x height image `source` into `target`: unscaled at (0, 0)
// when `dest` is the identity layout, otherwise scaled into `dest` by
// dropping and repeating pixels. False when the copy failed.
bool CopyImage(VelmoorDeviceContext target, VelmoorDeviceContext source, int32_t width, int32_t height,
               const DestinationRect& dest) noexcept;

// In a child of fork, until ForgetInheritedWindow: the window and the
// connection to the window system are the parent's, and no call may be made
// on them (a request from the child would corrupt the parent's stream).
// Always false on systems without fork.
bool WindowInheritedFromParent() noexcept;

// Drops the parent's window and connection without a call on them, so the
// child can open a window of its own.
void ForgetInheritedWindow() noexcept;

}  // namespace velmoor::window_system
