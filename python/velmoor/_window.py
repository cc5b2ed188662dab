"""The window, frame loop, input and presentation exports of VelmoorRaster.

One window per process, driven from the thread that created it. Handles are
ints. :class:`Window` is the usual way in; the plain functions below it are
the exports one for one. Re-exported by :mod:`velmoor.raster` when the
loaded library has them.
"""

from __future__ import annotations

import sys
from types import TracebackType
from typing import Any, Optional, Union

import numpy as np
import numpy.typing as npt

from . import _lib
from ._arrays import Color, color, i32, integer, plain, sized_image, u32, u64
from .errors import VelmoorError, raise_for, refuse
from .keys import Key

__all__ = [
    "Window",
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
    return int(window)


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


def _key_code(key: Any) -> int:
    code = integer(key, "key")
    return code if 0 <= code <= 255 else 256  # any other code reads as up, as the export has it


def is_key_down(key: Union[Key, int]) -> bool:
    """Whether virtual key ``key`` (a :class:`~velmoor.Key`, or a code 0..255) is
    held; any other code reads as up.

    Raises
    ------
    TypeError
        If ``key`` is not an int.
    """
    return bool(_native.VelmoorRaster_IsKeyDown(_key_code(key)))


def is_key_pressed(key: Union[Key, int]) -> bool:
    """Whether virtual key ``key`` went down this frame (what :func:`present` reads is for the next)."""
    return bool(_native.VelmoorRaster_IsKeyPressed(_key_code(key)))


def mouse_down() -> bool:
    """Whether the left mouse button is held."""
    return bool(_native.VelmoorRaster_MouseDown())


def mouse_clicked() -> bool:
    """Whether the left mouse button went down this frame (what :func:`present` reads is for the next)."""
    return bool(_native.VelmoorRaster_MouseClicked())


def mouse_delta() -> tuple[int, int]:
    """Cursor motion (dx, dy) this frame, in client pixels (what :func:`present` reads is for the next)."""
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
    source: Union[int, npt.NDArray[np.uint32]],
    width: int,
    height: int,
    background: Color = 0,
    clear: Optional[npt.NDArray[np.uint32]] = None,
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
    background : int or (r, g, b)
        Colour of the bars around the image.
    clear : numpy.ndarray, optional
        A (height, width) ``uint32`` array filled with ``background`` before
        the copy (the next frame's canvas); never the image itself, nor an
        array sharing memory with it.

    Raises
    ------
    InvalidArgument
        A null handle, a size out of range, a ``clear`` array that shares
        memory with the image, or a failed copy.
    TypeError
        An int ``source`` where the library reads the image itself.
    """
    width, height = i32(width, "width"), i32(height, "height")
    if isinstance(source, np.ndarray):
        source_address, image = sized_image(source, "source", width, height, written=False)
    elif SOURCE_IS_DEVICE_CONTEXT:
        source_address, image = u64(source, "source"), None
    else:
        raise TypeError("source must be a (height, width) uint32 array here: the library reads the image itself")
    clear_address = None
    if clear is not None:
        clear_address, canvas = sized_image(clear, "clear", width, height, written=True)
        if image is not None:
            _refuse_shared(canvas, image)
    result = _native.VelmoorRaster_Present(
        u64(target, "target"),
        source_address,
        clear_address,
        width,
        height,
        color(background, "background"),
        0 if clear is None else 1,
    )
    if result:
        raise_for(result, "VelmoorRaster_Present")


def _refuse_shared(canvas: npt.NDArray[Any], image: npt.NDArray[Any]) -> None:
    # The clear comes before the copy: it would wipe the image it shares memory with.
    if np.may_share_memory(canvas, image):
        raise refuse("clear shares memory with the image: the clear would overwrite the image before it is shown")


class Window:
    """The window, as a context manager: opened when made, destroyed on leaving the ``with``.

    >>> with velmoor.raster.Window(960, 640, "Demo") as win:       # doctest: +SKIP
    ...     image = velmoor.raster.new_surface(320, 200)
    ...     frame = 0
    ...     while not win.should_close and not win.is_key_pressed(velmoor.Key.ESCAPE):
    ...         win.begin_frame()
    ...         velmoor.raster.starfield(image, 800, frame, 0xFFFFFF, background=0x101020)
    ...         win.present(image, background=(16, 16, 32))
    ...         frame += 1

    One window per process, used from the thread that made it. The image
    may have any size; it is scaled to fit the client area, centred, and
    the rest is filled with ``background``. On Windows the window gets its
    device context and releases it again for every present, and copies the
    image into a bitmap of its own first; on Linux the library reads the
    image array itself.

    Parameters
    ----------
    width, height : int
        The client area, 1..16384 each.
    title : str, optional
        The title; None gives the default one.
    paced : bool
        Present at most 240 times a second (see :func:`set_presentation_mode`).

    Raises
    ------
    VelmoorError
        If no window was made: a size out of range, a window already open, or
        no window system (on Linux, no X display).
    """

    def __init__(self, width: int, height: int, title: Optional[str] = None, *, paced: bool = False) -> None:
        self.width, self.height = integer(width, "width"), integer(height, "height")
        self._image_dc: Optional[Any] = None
        if SOURCE_IS_DEVICE_CONTEXT:
            from ._window_win32 import ImageDeviceContext

            self._image_dc = ImageDeviceContext()  # makes its GDI objects on the first present
        self.handle = create_window(i32(self.width, "width"), i32(self.height, "height"), title)
        self._closed = False
        if paced:
            set_presentation_mode(True)

    def __enter__(self) -> Window:
        return self

    def __exit__(
        self,
        kind: Optional[type[BaseException]],
        value: Optional[BaseException],
        traceback: Optional[TracebackType],
    ) -> None:
        self.close()

    def __repr__(self) -> str:
        state = "closed" if self._closed else f"handle {self.handle:#x}"
        return f"<velmoor.raster.Window {self.width} x {self.height}, {state}>"

    def close(self) -> None:
        """Destroy the window (a second call does nothing)."""
        if self._closed:
            return
        self._closed = True
        try:
            destroy_window()
        finally:
            if self._image_dc is not None:
                self._image_dc.release()

    @property
    def closed(self) -> bool:
        """Whether :meth:`close` has run."""
        return self._closed

    def _open(self) -> None:
        if self._closed:
            raise VelmoorError(None, detail="the window is closed")

    @property
    def should_close(self) -> bool:
        """Whether the user asked to close the window (True once closed)."""
        return self._closed or window_should_close()

    def begin_frame(self) -> None:
        """Clear the per-frame input, then handle the window's pending messages."""
        self._open()
        begin_frame()

    def pump_messages(self) -> None:
        """Handle the window's pending messages without touching the per-frame input."""
        self._open()
        pump_messages()

    def present(
        self,
        image: npt.NDArray[np.uint32],
        background: Color = 0,
        clear: Optional[npt.NDArray[np.uint32]] = None,
    ) -> None:
        """Show ``image``, a (height, width) ``uint32`` array, scaled and letterboxed.

        Parameters
        ----------
        image : numpy.ndarray
            The frame, any size of 1..16384 each way.
        background : int or (r, g, b)
            The colour of the bars around the image.
        clear : numpy.ndarray, optional
            An array of the image's shape filled with ``background`` first
            (the next frame's canvas); it may not share memory with ``image``.

        Raises
        ------
        InvalidArgument
            A wrong array, ``clear`` sharing memory with ``image``, or a failed copy.
        """
        self._open()
        real = plain(image, "image")
        if real.ndim != 2:
            raise refuse(f"image must have 2 dimensions, not shape {real.shape}")
        height, width = real.shape
        source_address, real = sized_image(real, "image", width, height, written=False)
        clear_address = None
        if clear is not None:
            clear_address, canvas = sized_image(clear, "clear", width, height, written=True)
            _refuse_shared(canvas, real)
        background = color(background, "background")
        clear_flag = 0 if clear is None else 1
        if self._image_dc is None:
            result = _native.VelmoorRaster_Present(
                self.handle, source_address, clear_address, width, height, background, clear_flag
            )
        else:
            result = self._image_dc.present(
                self.handle, real, clear_address, background, clear_flag, _native.VelmoorRaster_Present
            )
        if result:
            raise_for(result, "VelmoorRaster_Present")

    def is_key_down(self, key: Union[Key, int]) -> bool:
        """Whether ``key`` (a :class:`~velmoor.Key` or a code) is held."""
        return is_key_down(key)

    def is_key_pressed(self, key: Union[Key, int]) -> bool:
        """Whether ``key`` went down this frame (what :meth:`present` reads is for the next)."""
        return is_key_pressed(key)

    def mouse_down(self) -> bool:
        """Whether the left mouse button is held."""
        return mouse_down()

    def mouse_clicked(self) -> bool:
        """Whether the left mouse button went down this frame (what :meth:`present` reads is for the next)."""
        return mouse_clicked()

    def mouse_position(self) -> tuple[int, int]:
        """The cursor's (column, row) in the last presented image."""
        return mouse_position()

    def mouse_delta(self) -> tuple[int, int]:
        """Cursor motion (dx, dy) this frame, in client pixels (what :meth:`present` reads is for the next)."""
        return mouse_delta()

    def set_cursor_hidden(self, hidden: bool) -> None:
        """Hide or show the cursor over the client area."""
        set_cursor_hidden(hidden)

    def set_cursor_locked(self, locked: bool) -> None:
        """Lock the cursor for relative motion, or unlock it (Escape and focus loss unlock it too)."""
        set_cursor_locked(locked)

    def set_presentation_mode(self, paced: bool) -> None:
        """Pace :meth:`present` to at most 240 copies per second, or copy every frame."""
        set_presentation_mode(paced)
