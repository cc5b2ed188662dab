// The window's events as the state machine sees them. Each window system
// translates its own messages or events into these calls (keys as
// virtual-key codes, positions in client pixels); what they do to
// g_windowState is the same everywhere.
#pragma once

#include <cstdint>

namespace velmoor {

// The user or the system asked to close the window, or it was destroyed.
void OnCloseRequested() noexcept;
// The window gained (makes a pending recentre of a locked cursor) or lost the
// keyboard focus (releases the lock and the hiding).
void OnFocusGained() noexcept;
void OnFocusLost() noexcept;
// Virtual-key code `key`; codes of 256 and above change nothing. A key-down
// for a key already down (auto-repeat) is not a new press. Escape releases
// the cursor.
void OnKeyDown(uint64_t key) noexcept;
void OnKeyUp(uint64_t key) noexcept;
// Cursor motion and the left button, at client position (x, y).
void OnMouseMove(int32_t x, int32_t y) noexcept;
void OnLeftButtonDown(int32_t x, int32_t y) noexcept;
void OnLeftButtonUp(int32_t x, int32_t y) noexcept;

}  // namespace velmoor
