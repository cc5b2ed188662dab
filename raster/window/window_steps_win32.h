// Steps shared by the window procedure, the frame start, the cursor exports
// and presentation. All work on g_windowState.
#pragma once

#include <windows.h>

#include <cstdint>

namespace velmoor {

// Stores width x height as the surface size and recomputes the destination
// rectangle from the window's client area (identity layout without one).
void UpdateLayout(int32_t width, int32_t height) noexcept;

// Records a cursor position (client coordinates), accumulates the motion and
// recentres a locked cursor that comes near an edge of the image.
void HandleMouseMove(int32_t x, int32_t y) noexcept;

// Moves a locked cursor to the centre of the destination rectangle; the
// motion message that follows adds no delta.
void RecenterCursor() noexcept;

// While the window is open and the cursor locked: refreshes the layout and
// makes a pending recentre (frame start, focus gain, locking).
void RefreshLockedCursor() noexcept;

// Shows the arrow or no cursor, as cursorHidden says.
void RefreshCursor() noexcept;

// Switches the lock off and shows the cursor again.
void ReleaseCursor() noexcept;

// Takes and dispatches every message waiting for this thread; never waits.
void DrainMessages() noexcept;

// The standard arrow cursor.
HCURSOR ArrowCursor() noexcept;

}  // namespace velmoor
