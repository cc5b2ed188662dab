/*
 * Translates X keysyms to virtual-key codes in two stages: runs of consecutive keysyms are
 * computed, and the rest are looked up in a table by bisection. The compiler checks the table's
 * order, so a misplaced row stops the build instead of making lookups miss. The result depends on
 * the keysym alone, so the caller settles which keysym a key press stands for.
 */
#include "raster/window/key_map_x11.h"

#include <X11/keysym.h>

#include <algorithm>
#include <iterator>

#include "raster/window/virtual_keys.h"

namespace velmoor::x11 {
namespace {

// One table row. Several keysyms may share a key, as XK_Return and XK_KP_Enter do, but a keysym
// may have only one row.
struct KeyPair {
  KeySym keysym;
  uint32_t key;
};

// Keys outside the letter, digit, F-key and keypad-digit ranges, by keysym.
constexpr KeyPair kKeys[] = {
    {XK_space, kVkSpace},
    {XK_apostrophe, kVkApostrophe},
    {XK_comma, kVkComma},
    {XK_minus, kVkMinus},
    {XK_period, kVkPeriod},
    {XK_slash, kVkSlash},
    {XK_semicolon, kVkSemicolon},
    {XK_equal, kVkEquals},
    {XK_bracketleft, kVkLeftBracket},
    {XK_backslash, kVkBackslash},
    {XK_bracketright, kVkRightBracket},
    {XK_grave, kVkGrave},
    {XK_ISO_Left_Tab, kVkTab},  // Shift+Tab
    {XK_BackSpace, kVkBackspace},
    {XK_Tab, kVkTab},
    {XK_Clear, kVkClear},
    {XK_Return, kVkReturn},
    {XK_Pause, kVkPause},
    {XK_Scroll_Lock, kVkScrollLock},
    {XK_Escape, kVkEscape},
    {XK_Home, kVkHome},
    {XK_Left, kVkLeft},
    {XK_Up, kVkUp},
    {XK_Right, kVkRight},
    {XK_Down, kVkDown},
    {XK_Prior, kVkPageUp},
    {XK_Next, kVkPageDown},
    {XK_End, kVkEnd},
    {XK_Print, kVkPrintScreen},
    {XK_Insert, kVkInsert},
    {XK_Menu, kVkApplications},
    {XK_Num_Lock, kVkNumLock},
    {XK_KP_Enter, kVkReturn},
    {XK_KP_Home, kVkHome},
    {XK_KP_Left, kVkLeft},
    {XK_KP_Up, kVkUp},
    {XK_KP_Right, kVkRight},
    {XK_KP_Down, kVkDown},
    {XK_KP_Prior, kVkPageUp},
    {XK_KP_Next, kVkPageDown},
    {XK_KP_End, kVkEnd},
    {XK_KP_Begin, kVkClear},
    {XK_KP_Insert, kVkInsert},
    {XK_KP_Delete, kVkDelete},
    {XK_KP_Multiply, kVkMultiply},
    {XK_KP_Add, kVkAdd},
    {XK_KP_Separator, kVkSeparator},
    {XK_KP_Subtract, kVkSubtract},
    {XK_KP_Decimal, kVkDecimal},
    {XK_KP_Divide, kVkDivide},
    // The Windows key messages carry the generic modifier codes.
    {XK_Shift_L, kVkShift},
    {XK_Shift_R, kVkShift},
    {XK_Control_L, kVkControl},
    {XK_Control_R, kVkControl},
    {XK_Caps_Lock, kVkCapsLock},
    {XK_Meta_L, kVkMenu},
    {XK_Meta_R, kVkMenu},
    {XK_Alt_L, kVkMenu},
    {XK_Alt_R, kVkMenu},
    {XK_Super_L, kVkLeftWindows},
    {XK_Super_R, kVkRightWindows},
    {XK_Delete, kVkDelete},
};

// Demands strictly rising keysyms, so a duplicate fails as well. A new row goes where its value
// fits, not beside related keys: XK_ISO_Left_Tab (0xFE20) stands before XK_BackSpace (0xFF08),
// away from XK_Tab.
constexpr bool SortedByKeysym() {
  for (size_t i = 1; i < std::size(kKeys); ++i)
    if (kKeys[i - 1].keysym >= kKeys[i].keysym) return false;
  return true;
}
static_assert(SortedByKeysym(), "kKeys is searched by bisection");

}  // namespace

uint32_t VirtualKeyOf(KeySym keysym) noexcept {
  // Lower case folds onto the capital's code: XK_c is 2 past XK_a and gives 'C'.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<uint32_t>('A' + (keysym - XK_a));
  // Keysyms of capitals and digits equal their ASCII codes, which are also the virtual-key codes,
  // so they pass unchanged.
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<uint32_t>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<uint32_t>(keysym);
  // XK_F5 gives kVkF1 + 4.
  if (keysym >= XK_F1 && keysym <= XK_F24) return kVkF1 + static_cast<uint32_t>(keysym - XK_F1);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return kVkNumpad0 + static_cast<uint32_t>(keysym - XK_KP_0);
  const auto* found =
      std::lower_bound(std::begin(kKeys), std::end(kKeys), keysym, [](const KeyPair& pair, KeySym k) { return pair.keysym < k; });
  // The bisection stops at the first row not below the keysym, which may be another key or the end
  // of the table, hence both tests. XK_Hyper_L (0xFFED) has no row, stops at XK_Delete (0xFFFF)
  // and gives 0.
  return found != std::end(kKeys) && found->keysym == keysym ? found->key : 0;
}

}  // namespace velmoor::x11
