// The virtual-key codes of the key tables: the numbers a host passes to
// VelmoorRaster_IsKeyDown and VelmoorRaster_IsKeyPressed on every system.
// Letters and digits are their upper-case ASCII codes ('A', '0').
#pragma once

#include <cstdint>

namespace velmoor {

inline constexpr uint32_t kVkBackspace = 0x08;
inline constexpr uint32_t kVkTab = 0x09;
inline constexpr uint32_t kVkClear = 0x0C;
inline constexpr uint32_t kVkReturn = 0x0D;
inline constexpr uint32_t kVkShift = 0x10;
inline constexpr uint32_t kVkControl = 0x11;
inline constexpr uint32_t kVkMenu = 0x12;  // Alt
inline constexpr uint32_t kVkPause = 0x13;
inline constexpr uint32_t kVkCapsLock = 0x14;
inline constexpr uint32_t kVkEscape = 0x1B;
inline constexpr uint32_t kVkSpace = 0x20;
inline constexpr uint32_t kVkPageUp = 0x21;
inline constexpr uint32_t kVkPageDown = 0x22;
inline constexpr uint32_t kVkEnd = 0x23;
inline constexpr uint32_t kVkHome = 0x24;
inline constexpr uint32_t kVkLeft = 0x25;
inline constexpr uint32_t kVkUp = 0x26;
inline constexpr uint32_t kVkRight = 0x27;
inline constexpr uint32_t kVkDown = 0x28;
inline constexpr uint32_t kVkPrintScreen = 0x2C;
inline constexpr uint32_t kVkInsert = 0x2D;
inline constexpr uint32_t kVkDelete = 0x2E;
inline constexpr uint32_t kVkLeftWindows = 0x5B;
inline constexpr uint32_t kVkRightWindows = 0x5C;
inline constexpr uint32_t kVkApplications = 0x5D;
inline constexpr uint32_t kVkNumpad0 = 0x60;  // ..0x69 for 9
inline constexpr uint32_t kVkMultiply = 0x6A;
inline constexpr uint32_t kVkAdd = 0x6B;
inline constexpr uint32_t kVkSeparator = 0x6C;
inline constexpr uint32_t kVkSubtract = 0x6D;
inline constexpr uint32_t kVkDecimal = 0x6E;
inline constexpr uint32_t kVkDivide = 0x6F;
inline constexpr uint32_t kVkF1 = 0x70;  // ..0x87 for F24
inline constexpr uint32_t kVkNumLock = 0x90;
inline constexpr uint32_t kVkScrollLock = 0x91;
// The punctuation keys of a US keyboard.
inline constexpr uint32_t kVkSemicolon = 0xBA;
inline constexpr uint32_t kVkEquals = 0xBB;
inline constexpr uint32_t kVkComma = 0xBC;
inline constexpr uint32_t kVkMinus = 0xBD;
inline constexpr uint32_t kVkPeriod = 0xBE;
inline constexpr uint32_t kVkSlash = 0xBF;
inline constexpr uint32_t kVkGrave = 0xC0;
inline constexpr uint32_t kVkLeftBracket = 0xDB;
inline constexpr uint32_t kVkBackslash = 0xDC;
inline constexpr uint32_t kVkRightBracket = 0xDD;
inline constexpr uint32_t kVkApostrophe = 0xDE;

}  // namespace velmoor
