// KeyboardEvent.code to virtual-key codes, the keypad by NumLock as on
// Windows (the window tests drive real keys through the browser).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { packageDir } from './support/package.js';

const { virtualKeyOf } = await import(pathToFileURL(path.join(packageDir, 'lib/key_map_web.js')).href);

test('every key of a US keyboard has the virtual-key code Windows gives it', () => {
  const cases = [
    ['KeyA', 'a', 0x41], ['KeyQ', 'a', 0x51], ['KeyZ', 'Z', 0x5a], ['Digit0', ')', 0x30], ['Digit9', '9', 0x39],
    ['F1', 'F1', 0x70], ['F12', 'F12', 0x7b], ['F24', 'F24', 0x87],
    ['Escape', 'Escape', 0x1b], ['Enter', 'Enter', 0x0d], ['NumpadEnter', 'Enter', 0x0d], ['Space', ' ', 0x20], ['Tab', 'Tab', 0x09],
    ['Backspace', 'Backspace', 0x08], ['ShiftRight', 'Shift', 0x10], ['ControlLeft', 'Control', 0x11], ['AltRight', 'AltGraph', 0x12],
    ['MetaLeft', 'Meta', 0x5b], ['MetaRight', 'Meta', 0x5c], ['ContextMenu', 'ContextMenu', 0x5d], ['CapsLock', 'CapsLock', 0x14],
    ['Pause', 'Pause', 0x13], ['PrintScreen', 'PrintScreen', 0x2c], ['NumLock', 'NumLock', 0x90], ['ScrollLock', 'ScrollLock', 0x91],
    ['ArrowUp', 'ArrowUp', 0x26], ['ArrowRight', 'ArrowRight', 0x27], ['PageUp', 'PageUp', 0x21], ['PageDown', 'PageDown', 0x22],
    ['Home', 'Home', 0x24], ['End', 'End', 0x23], ['Insert', 'Insert', 0x2d], ['Delete', 'Delete', 0x2e],
    ['Semicolon', ';', 0xba], ['Equal', '=', 0xbb], ['Comma', ',', 0xbc], ['Minus', '-', 0xbd], ['Period', '.', 0xbe], ['Slash', '/', 0xbf],
    ['Backquote', '`', 0xc0], ['BracketLeft', '[', 0xdb], ['Backslash', '\\', 0xdc], ['BracketRight', ']', 0xdd], ['Quote', "'", 0xde],
    ['IntlBackslash', '<', 0xe2],
    // The keypad with NumLock on, then off.
    ['Numpad0', '0', 0x60], ['Numpad5', '5', 0x65], ['Numpad9', '9', 0x69], ['NumpadDecimal', '.', 0x6e],
    ['NumpadMultiply', '*', 0x6a], ['NumpadAdd', '+', 0x6b], ['NumpadSubtract', '-', 0x6d], ['NumpadDivide', '/', 0x6f],
    ['Numpad0', 'Insert', 0x2d], ['Numpad1', 'End', 0x23], ['Numpad2', 'ArrowDown', 0x28], ['Numpad3', 'PageDown', 0x22],
    ['Numpad4', 'ArrowLeft', 0x25], ['Numpad5', 'Clear', 0x0c], ['Numpad6', 'ArrowRight', 0x27], ['Numpad7', 'Home', 0x24],
    ['Numpad8', 'ArrowUp', 0x26], ['Numpad9', 'PageUp', 0x21], ['NumpadDecimal', 'Delete', 0x2e],
    // Keys with no code of their own.
    ['Fn', 'Fn', -1], ['', 'Unidentified', -1], ['MediaPlayPause', 'MediaPlayPause', -1],
  ];
  for (const [code, key, vk] of cases) assert.equal(virtualKeyOf({ code, key }), vk, `${code} (${key})`);
});
