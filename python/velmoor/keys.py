"""The virtual-key codes the key queries take, on every system.

``Key.A`` .. ``Key.Z`` and ``Key.DIGIT_0`` .. ``Key.DIGIT_9`` are the
upper-case ASCII codes ('A', '0'); the function keys, arrows, modifiers and
keypad keys have the codes Windows gives them. On X11 the library maps the
keys to the same codes (both Shift keys to ``SHIFT``, both Control keys to
``CONTROL``, both Alt keys to ``ALT``).
"""

from __future__ import annotations

import enum

__all__ = ["Key"]


class Key(enum.IntEnum):
    """Virtual-key codes for :meth:`velmoor.raster.Window.is_key_down` and the like."""

    BACKSPACE = 0x08
    TAB = 0x09
    CLEAR = 0x0C
    ENTER = 0x0D
    SHIFT = 0x10
    CONTROL = 0x11
    ALT = 0x12
    PAUSE = 0x13
    CAPS_LOCK = 0x14
    ESCAPE = 0x1B
    SPACE = 0x20
    PAGE_UP = 0x21
    PAGE_DOWN = 0x22
    END = 0x23
    HOME = 0x24
    LEFT = 0x25
    UP = 0x26
    RIGHT = 0x27
    DOWN = 0x28
    PRINT_SCREEN = 0x2C
    INSERT = 0x2D
    DELETE = 0x2E
    DIGIT_0 = 0x30
    DIGIT_1 = 0x31
    DIGIT_2 = 0x32
    DIGIT_3 = 0x33
    DIGIT_4 = 0x34
    DIGIT_5 = 0x35
    DIGIT_6 = 0x36
    DIGIT_7 = 0x37
    DIGIT_8 = 0x38
    DIGIT_9 = 0x39
    A = 0x41
    B = 0x42
    C = 0x43
    D = 0x44
    E = 0x45
    F = 0x46
    G = 0x47
    H = 0x48
    I = 0x49  # noqa: E741
    J = 0x4A
    K = 0x4B
    L = 0x4C
    M = 0x4D
    N = 0x4E
    O = 0x4F  # noqa: E741
    P = 0x50
    Q = 0x51
    R = 0x52
    S = 0x53
    T = 0x54
    U = 0x55
    V = 0x56
    W = 0x57
    X = 0x58
    Y = 0x59
    Z = 0x5A
    LEFT_WINDOWS = 0x5B
    RIGHT_WINDOWS = 0x5C
    APPLICATIONS = 0x5D
    NUMPAD_0 = 0x60
    NUMPAD_1 = 0x61
    NUMPAD_2 = 0x62
    NUMPAD_3 = 0x63
    NUMPAD_4 = 0x64
    NUMPAD_5 = 0x65
    NUMPAD_6 = 0x66
    NUMPAD_7 = 0x67
    NUMPAD_8 = 0x68
    NUMPAD_9 = 0x69
    NUMPAD_MULTIPLY = 0x6A
    NUMPAD_ADD = 0x6B
    NUMPAD_SEPARATOR = 0x6C
    NUMPAD_SUBTRACT = 0x6D
    NUMPAD_DECIMAL = 0x6E
    NUMPAD_DIVIDE = 0x6F
    F1 = 0x70
    F2 = 0x71
    F3 = 0x72
    F4 = 0x73
    F5 = 0x74
    F6 = 0x75
    F7 = 0x76
    F8 = 0x77
    F9 = 0x78
    F10 = 0x79
    F11 = 0x7A
    F12 = 0x7B
    F13 = 0x7C
    F14 = 0x7D
    F15 = 0x7E
    F16 = 0x7F
    F17 = 0x80
    F18 = 0x81
    F19 = 0x82
    F20 = 0x83
    F21 = 0x84
    F22 = 0x85
    F23 = 0x86
    F24 = 0x87
    NUM_LOCK = 0x90
    SCROLL_LOCK = 0x91
    # The punctuation keys of a US keyboard.
    SEMICOLON = 0xBA
    EQUALS = 0xBB
    COMMA = 0xBC
    MINUS = 0xBD
    PERIOD = 0xBE
    SLASH = 0xBF
    GRAVE = 0xC0
    LEFT_BRACKET = 0xDB
    BACKSLASH = 0xDC
    RIGHT_BRACKET = 0xDD
    APOSTROPHE = 0xDE
