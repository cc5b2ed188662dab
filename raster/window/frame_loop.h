// The one window of the process and the frame loop around it.
#pragma once

#include <cstdint>

#include "velmoor/types.h"

namespace velmoor {

// Opens the window with a width x height client area (1..16384 each); null
// when the size is refused, a window is already open, or the system fails.
VelmoorWindowHandle CreateRasterWindow(int32_t width, int32_t height, const VelmoorChar16* title) noexcept;
// Destroys the window, if any, and resets the whole window state.
void DestroyRasterWindow() noexcept;
// Starts a frame's input (frame_input.h), then drains the messages.
void BeginFrame() noexcept;
// Drains the messages without touching the per-frame input.
void PumpMessages() noexcept;
bool WindowShouldClose() noexcept;

// In a child of fork, the window is the parent's: the child forgets it without
// a call on it and starts from the state of no window, so it may open its own.
// Every window, input and presentation export calls this first; elsewhere it
// costs one load.
void LeaveWindowOfParent() noexcept;

}  // namespace velmoor
