// The cursor steps shared by the window's events, the frame start and the
// cursor exports. All work on g_windowState.
#pragma once

#include <cstdint>

namespace velmoor {

// Records a cursor position (client coordinates), accumulates the motion and
// recentres a locked cursor that comes near an edge of the image.
void HandleMouseMove(int32_t x, int32_t y) noexcept;

// Moves a locked cursor to the centre of the destination rectangle; the
// motion event that follows adds no delta.
void RecenterCursor() noexcept;

// While the window is open and the cursor locked: refreshes the layout and
// makes a pending recentre (frame start, focus gain, locking).
void RefreshLockedCursor() noexcept;

// Shows the arrow or no cursor, as cursorHidden says.
void RefreshCursor() noexcept;

// Switches the lock off and shows the cursor again.
void ReleaseCursor() noexcept;

}  // namespace velmoor
