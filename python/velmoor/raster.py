"""CPU drawing into (height, width) uint32 pixel arrays: Draw commands and
the pixel scenes, plus, where the loaded library has them, the window
(:class:`Window`, and the plain functions beneath it), input, presentation
and device-context drawing exports.

Pixel arrays are written in place and must be C-contiguous ``uint32`` of
1..16384 rows and columns; colours are 0x00RRGGBB ints or (r, g, b) tuples.
``background=None`` leaves the array as it is before drawing; a colour
clears it to that colour first. Every size, count and value is checked
before the export runs, and a refusal raises
:class:`~velmoor.InvalidArgument` (a ValueError) naming the argument.
"""

from __future__ import annotations

from typing import Any, Callable, Optional, Sequence, Union

import numpy as np
import numpy.typing as npt

from . import _lib
from ._arrays import (
    MAX_DIMENSION,
    UINT32,
    Color,
    check_dimensions,
    clear_args,
    color,
    i32,
    integer,
    plain,
    records,
    surface,
    u32,
)
from ._commands import MAX_COMMANDS, command_buffer, raise_for_commands
from .errors import raise_for, refuse
from .keys import Key

__all__ = [
    "library_path",
    "Key",
    "new_surface",
    "to_rgb",
    "clear",
    "render_commands",
    "starfield",
    "rect_field",
    "swarm",
    "particles",
]

MAX_SCENE_ITEMS = 10_000

_native = _lib.RASTER.functions()
_clear = _native.VelmoorRaster_Clear
_render_commands = _native.VelmoorRaster_RenderCommands
_starfield = _native.VelmoorRaster_Starfield
_rect_field = _native.VelmoorRaster_RectField
_swarm = _native.VelmoorRaster_Swarm
_particles = _native.VelmoorRaster_Particles

library_path: str = _lib.RASTER.path  # type: ignore[assignment]
"""The file VelmoorRaster was loaded from."""

Pixels = npt.NDArray[np.uint32]
Commands = Union[npt.NDArray[np.void], Sequence[Any]]


def new_surface(width: int, height: int) -> Pixels:
    """A zeroed pixel array of ``height`` rows by ``width`` columns.

    Raises
    ------
    TypeError
        If a size is not an int.
    InvalidArgument
        If either dimension lies outside 1..16384.
    """
    width, height = integer(width, "width"), integer(height, "height")
    if not (1 <= width <= MAX_DIMENSION and 1 <= height <= MAX_DIMENSION):
        check_dimensions(width, height, "the surface")
    return np.zeros((height, width), dtype=np.uint32)


def to_rgb(pixels: Pixels) -> npt.NDArray[np.uint8]:
    """An (h, w, 3) ``uint8`` RGB copy of a pixel array, for Pillow or matplotlib.

    The result shares no memory with ``pixels``; the top byte of each pixel is
    dropped. Pillow can also read the pixels in place, with no copy:
    ``Image.frombuffer("RGB", (w, h), pixels, "raw", "BGRX", 0, 1)``.
    """
    real = plain(pixels, "pixels")
    if real.dtype != UINT32 or real.ndim != 2:
        raise TypeError("pixels must be a two-dimensional uint32 array")
    rgb = np.empty(real.shape + (3,), dtype=np.uint8)
    rgb[..., 0] = real >> 16
    rgb[..., 1] = real >> 8
    rgb[..., 2] = real
    return rgb


def clear(pixels: Pixels, color: Color) -> None:
    """Fill every pixel with ``color`` & 0xFFFFFF.

    Raises
    ------
    InvalidArgument
        If a dimension of ``pixels`` lies outside 1..16384.
    """
    address, width, height = surface(pixels)
    result = _clear(address, width, height, _color_of(color))
    if result:
        raise_for(result, "VelmoorRaster_Clear")


def _color_of(value: Any) -> int:
    return color(value, "color")


def render_commands(
    pixels: Pixels, commands: Commands, background: Optional[Color] = None, threads: Optional[int] = None
) -> None:
    """Draw ``commands`` into ``pixels`` in array order.

    Parameters
    ----------
    pixels : numpy.ndarray
        (height, width) ``uint32``, C-contiguous, 1..16384 each way, written in place.
    commands : numpy.ndarray or list
        A one-dimensional :data:`velmoor.DRAW_COMMAND` array (from
        :func:`velmoor.rects` and the like), or a list of records from
        :func:`velmoor.rect`, :func:`velmoor.disc` and :func:`velmoor.line`;
        at most 1,000,000 commands. See :mod:`velmoor.records` for the
        pixels each kind covers.
    background : int or (r, g, b), optional
        Clear to this colour first; None draws over what is there.
    threads : int, optional
        None draws on the calling thread. An int draws on up to that many
        threads, each drawing every command that reaches its band of rows,
        in order (0: one per processor; larger counts are cut to that): the
        same pixels, sooner on a large surface with many commands.

    Raises
    ------
    InvalidArgument
        A dimension is out of range, there are more than 1,000,000
        commands, or a command has an unsupported kind: the message names
        its index, and the clear and the commands before it stay drawn.
    ImportError
        ``threads`` is given and the loaded library is older than 1.2.
    """
    address, width, height = surface(pixels)
    commands_address, count, listed = command_buffer(commands)
    colour, clear_first = clear_args(background)
    if threads is None:
        result = _render_commands(address, width, height, commands_address, count, colour, clear_first)
        name = "VelmoorRaster_RenderCommands"
    else:
        thread_count = u32(threads, "threads")
        name = "VelmoorRaster_RenderCommandsThreaded"
        threaded = _lib.export(_lib.RASTER, name)
        result = threaded(address, width, height, commands_address, count, colour, clear_first, thread_count)
    if result:
        raise_for_commands(result, name, listed)


def _scene(
    export: Callable[..., int], name: str, pixels: Pixels, background: Optional[Color], count: Any, *arguments: int
) -> None:
    address, width, height = surface(pixels)
    count = u32(count, "count")
    if count > MAX_SCENE_ITEMS:
        raise refuse(f"count is {count:,}; a scene draws at most {MAX_SCENE_ITEMS:,} items")
    colour, clear_first = clear_args(background)
    result = export(address, width, height, count, *arguments, colour, clear_first)
    if result:
        raise_for(result, name)


def starfield(pixels: Pixels, count: int, frame: int, color: Color, background: Optional[Color] = None) -> None:
    """Draw ``count`` (0..10,000) stars of 1 or 2 pixels for ``frame``.

    Raises
    ------
    InvalidArgument
        If ``count`` is above 10,000 or a dimension is out of range.
    """
    _scene(
        _starfield,
        "VelmoorRaster_Starfield",
        pixels,
        background,
        count,
        u32(frame, "frame"),
        _color_of(color),
    )


def rect_field(
    pixels: Pixels, count: int, frame: int, color_a: Color, color_b: Color, background: Optional[Color] = None
) -> None:
    """Draw ``count`` (0..10,000) rectangles of 3 to 10 pixels in two colours for ``frame``.

    Raises
    ------
    InvalidArgument
        If ``count`` is above 10,000 or a dimension is out of range.
    """
    colors = color(color_a, "color_a"), color(color_b, "color_b")
    _scene(_rect_field, "VelmoorRaster_RectField", pixels, background, count, u32(frame, "frame"), *colors)


def swarm(pixels: Pixels, count: int, frame: int, color: Color, background: Optional[Color] = None) -> None:
    """Draw ``count`` (0..10,000) 5 x 5 squares bouncing inside the surface, at ``frame``.

    Raises
    ------
    InvalidArgument
        If ``count`` is above 10,000 or a dimension is out of range.
    """
    _scene(_swarm, "VelmoorRaster_Swarm", pixels, background, count, u32(frame, "frame"), _color_of(color))


def particles(
    pixels: Pixels, count: int, frame: int, color_a: Color, color_b: Color, background: Optional[Color] = None
) -> None:
    """Draw ``count`` (0..10,000) particles of a golden-angle spiral turned to ``frame`` (an int32).

    Raises
    ------
    InvalidArgument
        If ``count`` is above 10,000 or a dimension is out of range.
    """
    colors = color(color_a, "color_a"), color(color_b, "color_b")
    _scene(_particles, "VelmoorRaster_Particles", pixels, background, count, i32(frame, "frame"), *colors)


# The window, input and presentation exports, and those drawing through a
# device context, exist only where the loaded library has them.
if hasattr(_native, "VelmoorRaster_CreateWindow"):
    from ._window import *  # noqa: E402,F401,F403
    from ._window import __all__ as _window_all

    __all__ += _window_all
if hasattr(_native, "VelmoorRaster_RenderGdiCommands"):
    from ._device_context import *  # noqa: E402,F401,F403
    from ._device_context import __all__ as _device_context_all

    __all__ += _device_context_all
