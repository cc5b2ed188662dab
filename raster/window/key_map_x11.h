// X keysyms to the virtual-key codes of the key tables, so that a host reads
// the same key numbers on every system.
#pragma once

#include <X11/X.h>

#include <cstdint>

namespace velmoor::x11 {

// The virtual-key code of `keysym`, or 0 for a key that has none. Letters of
// either case give 'A'..'Z'; the keypad gives its digit codes for KP_0..KP_9
// and the navigation codes for KP_Home and the rest, so the key's own
// NumLock state decides, as on Windows.
uint32_t VirtualKeyOf(KeySym keysym) noexcept;

// True for the keypad keysyms (XK_KP_*), whose meaning depends on NumLock.
constexpr bool IsKeypadKeysym(KeySym keysym) { return keysym >= 0xFF80 && keysym <= 0xFFBD; }

}  // namespace velmoor::x11
