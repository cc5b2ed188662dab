// KeyboardEvent.code (the physical key, named for its place on a US
// keyboard) to the Windows virtual-key code the library's key tables use, as
// the X11 key map does for keysyms. The keypad follows NumLock as on
// Windows: with it off, its keys are the navigation keys their `key` names.

const codes = new Map([
  ['Escape', 0x1b], ['Enter', 0x0d], ['NumpadEnter', 0x0d], ['Space', 0x20], ['Tab', 0x09], ['Backspace', 0x08],
  ['ShiftLeft', 0x10], ['ShiftRight', 0x10], ['ControlLeft', 0x11], ['ControlRight', 0x11], ['AltLeft', 0x12], ['AltRight', 0x12],
  ['MetaLeft', 0x5b], ['MetaRight', 0x5c], ['OSLeft', 0x5b], ['OSRight', 0x5c], ['ContextMenu', 0x5d],
  ['CapsLock', 0x14], ['Pause', 0x13], ['PrintScreen', 0x2c], ['NumLock', 0x90], ['ScrollLock', 0x91],
  ['ArrowLeft', 0x25], ['ArrowUp', 0x26], ['ArrowRight', 0x27], ['ArrowDown', 0x28],
  ['PageUp', 0x21], ['PageDown', 0x22], ['End', 0x23], ['Home', 0x24], ['Insert', 0x2d], ['Delete', 0x2e],
  ['Semicolon', 0xba], ['Equal', 0xbb], ['Comma', 0xbc], ['Minus', 0xbd], ['Period', 0xbe], ['Slash', 0xbf], ['Backquote', 0xc0],
  ['BracketLeft', 0xdb], ['Backslash', 0xdc], ['BracketRight', 0xdd], ['Quote', 0xde], ['IntlBackslash', 0xe2],
  ['NumpadMultiply', 0x6a], ['NumpadAdd', 0x6b], ['NumpadComma', 0x6c], ['NumpadSubtract', 0x6d], ['NumpadDivide', 0x6f],
]);
for (let i = 0; i < 26; ++i) codes.set(`Key${String.fromCharCode(65 + i)}`, 0x41 + i);
for (let i = 0; i < 10; ++i) codes.set(`Digit${i}`, 0x30 + i);
for (let i = 1; i <= 24; ++i) codes.set(`F${i}`, 0x70 + i - 1);

// The keypad's digits and its decimal point without NumLock, by `key`.
const navigation = new Map([
  ['Insert', 0x2d], ['End', 0x23], ['ArrowDown', 0x28], ['PageDown', 0x22], ['ArrowLeft', 0x25], ['Clear', 0x0c],
  ['ArrowRight', 0x27], ['Home', 0x24], ['ArrowUp', 0x26], ['PageUp', 0x21], ['Delete', 0x2e],
]);

// The virtual-key code of a key event, or -1 for a key without one.
export function virtualKeyOf(event) {
  const code = event.code;
  const numpadDigit = /^Numpad([0-9])$/.exec(code);
  if (numpadDigit !== null || code === 'NumpadDecimal') {
    const moved = navigation.get(event.key);
    if (moved !== undefined) return moved;
    return numpadDigit !== null ? 0x60 + Number(numpadDigit[1]) : 0x6e;
  }
  return codes.get(code) ?? -1;
}
