"""The window, frame loop, input and presentation exports of VelmoorRaster.

One window per process, driven from the thread that created it. Handles are
ints. Re-exported by :mod:`velmoor.raster` when the loaded library has them.
"""

from __future__ import annotations

import sys
from typing import Optional, Union

import numpy as np

from . import _lib
from ._arrays import i32, sized_image, u32, u64
from .errors import VelmoorError, raise_for

__all__ = [
    "create_window",
    "destroy_window",
    "begin_frame",
    "pump_messages",
    "window_should_close",
    "is_key_down",
    "is_key_pressed",
    "mouse_down",
    "mouse_clicked",
    "mouse_delta",
    "mouse_position",
    "set_cursor_hidden",
    "set_cursor_locked",
    "present",
    "set_presentation_mode",
]

_native = _lib.RASTER.functions()

# On Windows a present's source is a device context; elsewhere the library
# reads the image itself, so the source must be an array the binding can
# measure: a bare int there would be an address nobody checked.
SOURCE_IS_DEVICE_CONTEXT = sys.platform == "win32"


def create_window(width: int, height: int, title: Optional[str] = None) -> int:
    """Open the window with a ``width`` x ``height`` client area (1..16384 each).

    Parameters
    ----------
    width, height : int
        The client area's size in pixels.
    title : str, optional
        The window title; None gives the default one.

    Returns
    -------
    int
        The window handle.

    Raises
    ------
    VelmoorError
        If no window was made: a size out of range, a window already open, or
        the window system refused (``code`` is None).
    """
    title_units = None if title is None else _utf16z(title, "title")
    window = _native.VelmoorRaster_CreateWindow(i32(width, "width"), i32(height, "height"), title_units)
    if not window:
        raise VelmoorError(None, "VelmoorRaster_CreateWindow returned no window")
    return window


def _utf16z(text: str, name: str) -> bytes:
    if "\0" in text:
        raise ValueError(f"{name} holds a NUL character")
    return text.encode("utf-16-le") + b"\0\0"


def destroy_window() -> None:
    """Destroy the window and reset all window, input and presentation state."""
    _native.VelmoorRaster_DestroyWindow()


def begin_frame() -> None:
    """Clear the per-frame input, then handle the window's pending messages."""
    _native.VelmoorRaster_BeginFrame()


def pump_messages() -> None:
    """Handle the window's pending messages without touching the per-frame input."""
    _native.VelmoorRaster_PumpMessages()


def window_should_close() -> bool:
    """Whether the user asked to close the window since it was created."""
    return bool(_native.VelmoorRaster_WindowShouldClose())


def is_key_down(key: int) -> bool:
    """Whether virtual key ``key`` (0..255) is held; any other code reads as up."""
    return bool(_native.VelmoorRaster_IsKeyDown(key if 0 <= key <= 255 else 256))


def is_key_pressed(key: int) -> bool:
    """Whether virtual key ``key`` went down since the last :func:`begin_frame`."""
    return bool(_native.VelmoorRaster_IsKeyPressed(key if 0 <= key <= 255 else 256))


def mouse_down() -> bool:
    """Whether the left mouse button is held."""
    return bool(_native.VelmoorRaster_MouseDown())


def mouse_clicked() -> bool:
    """Whether the left mouse button went down since the last :func:`begin_frame`."""
    return bool(_native.VelmoorRaster_MouseClicked())


def mouse_delta() -> tuple[int, int]:
    """Cursor motion (dx, dy) since the last :func:`begin_frame`, in client pixels."""
    return _native.VelmoorRaster_MouseDeltaX(), _native.VelmoorRaster_MouseDeltaY()


def mouse_position() -> tuple[int, int]:
    """The cursor's (column, row) in the presented surface."""
    return _native.VelmoorRaster_MouseX(), _native.VelmoorRaster_MouseY()


def set_cursor_hidden(hidden: bool) -> None:
    """Hide or show the cursor over the client area."""
    _native.VelmoorRaster_SetCursorHidden(1 if hidden else 0)


def set_cursor_locked(locked: bool) -> None:
    """Lock the cursor for relative motion, or unlock it."""
    _native.VelmoorRaster_SetCursorLocked(1 if locked else 0)


def set_presentation_mode(paced: bool) -> None:
    """Pace :func:`present` to at most 240 copies per second, or copy every frame."""
    _native.VelmoorRaster_SetPresentationMode(1 if paced else 0)


def present(
    target: int,
    source: Union[int, np.ndarray],
    width: int,
    height: int,
    background: int = 0,
    clear: Optional[np.ndarray] = None,
) -> None:
    """Copy a ``width`` x ``height`` image into the window, scaled and letterboxed.

    Parameters
    ----------
    target : int
        Where the image goes: the window's device context on Windows, the
        window handle where the library presents without one.
    source : int or numpy.ndarray
        Where the image comes from: on Windows a device context holding it
        (an int) or a (height, width) ``uint32`` array; elsewhere, where the
        library reads the image itself, only such an array.
    width, height : int
        The image size.
    background : int
        Colour of the bars around the image.
    clear : numpy.ndarray, optional
        A (height, width) ``uint32`` array filled with ``background`` before
        the copy (the next frame's canvas).

    Raises
    ------
    InvalidArgument
        A null handle, a size out of range, or a failed copy.
    TypeError
        An int ``source`` where the library reads the image itself.
    """
    width, height = i32(width, "width"), i32(height, "height")
    if isinstance(source, np.ndarray):
        source_address = sized_image(source, "source", width, height, written=False)
    elif SOURCE_IS_DEVICE_CONTEXT:
        source_address = u64(source, "source")
    else:
        raise TypeError("source must be a (height, width) uint32 array here: the library reads the image itself")
    clear_address = None if clear is None else sized_image(clear, "clear", width, height, written=True)
    result = _native.VelmoorRaster_Present(
        u64(target, "target"),
        source_address,
        clear_address,
        width,
        height,
        u32(background, "background"),
        0 if clear is None else 1,
    )
    if result:
        raise_for(result, "VelmoorRaster_Present")
