// The host's view of the input state and its control of the cursor.
#pragma once

#include <cstdint>

namespace velmoor {

// Codes above 255 (and negative codes, as unsigned) read as up.
bool IsKeyDown(uint32_t key) noexcept;
bool IsKeyPressed(uint32_t key) noexcept;
// Cursor column and row in the surface last laid out.
int32_t SurfaceMouseX() noexcept;
int32_t SurfaceMouseY() noexcept;
void SetCursorHidden(int32_t hidden) noexcept;
void SetCursorLocked(int32_t locked) noexcept;

}  // namespace velmoor
