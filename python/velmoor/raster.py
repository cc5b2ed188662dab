"""CPU drawing into (height, width) uint32 pixel arrays: Draw commands and
the pixel scenes, plus, where the loaded library has them, the window,
input, presentation and device-context drawing exports.

Pixel arrays are written in place and must be C-contiguous ``uint32``;
colours are 0x00RRGGBB. ``background=None`` leaves the array as it is
before drawing; a colour clears it to that colour first.
"""

from __future__ import annotations

from typing import Optional

import numpy as np
import numpy.typing as npt

from . import _lib
from ._arrays import UINT32, clear_args, i32, records, surface, u32
from .errors import raise_for
from .records import DRAW_COMMAND

__all__ = [
    "library_path",
    "new_surface",
    "to_rgb",
    "clear",
    "render_commands",
    "starfield",
    "rect_field",
    "swarm",
    "particles",
]

MAX_DIMENSION = 16384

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
Commands = npt.NDArray[np.void]


def new_surface(width: int, height: int) -> Pixels:
    """A zeroed pixel array of ``height`` rows by ``width`` columns.

    Raises
    ------
    ValueError
        If either dimension lies outside 1..16384.
    """
    if not (1 <= width <= MAX_DIMENSION and 1 <= height <= MAX_DIMENSION):
        raise ValueError(f"width and height must lie in 1..{MAX_DIMENSION}, got {width} x {height}")
    return np.zeros((height, width), dtype=np.uint32)


def to_rgb(pixels: Pixels) -> npt.NDArray[np.uint8]:
    """An (h, w, 3) ``uint8`` RGB copy of a pixel array, for Pillow or matplotlib.

    The result shares no memory with ``pixels``; the top byte of each pixel is dropped.
    """
    if not isinstance(pixels, np.ndarray) or pixels.dtype != UINT32 or pixels.ndim != 2:
        raise TypeError("pixels must be a two-dimensional uint32 array")
    rgb = np.empty(pixels.shape + (3,), dtype=np.uint8)
    rgb[..., 0] = pixels >> 16
    rgb[..., 1] = pixels >> 8
    rgb[..., 2] = pixels
    return rgb


def clear(pixels: Pixels, color: int) -> None:
    """Fill every pixel with ``color`` & 0xFFFFFF.

    Raises
    ------
    InvalidArgument
        If a dimension of ``pixels`` lies outside 1..16384.
    """
    address, width, height = surface(pixels)
    result = _clear(address, width, height, u32(color, "color"))
    if result:
        raise_for(result, "VelmoorRaster_Clear")


def render_commands(pixels: Pixels, commands: Commands, background: Optional[int] = None) -> None:
    """Draw ``commands`` into ``pixels`` in array order.

    Parameters
    ----------
    pixels : numpy.ndarray
        (height, width) ``uint32``, C-contiguous, written in place.
    commands : numpy.ndarray
        One-dimensional :data:`velmoor.DRAW_COMMAND` array, at most 1,000,000 long.
    background : int, optional
        Clear to this colour first; None draws over what is there.

    Raises
    ------
    InvalidArgument
        A dimension is out of range, there are too many commands, or a command
        has an unsupported kind (those before it stay drawn).
    """
    address, width, height = surface(pixels)
    commands_address, count = records(commands, "commands", DRAW_COMMAND)
    colour, clear_first = clear_args(background)
    result = _render_commands(address, width, height, commands_address, count, colour, clear_first)
    if result:
        raise_for(result, "VelmoorRaster_RenderCommands")


def _scene(export, name: str, pixels: Pixels, background: Optional[int], *arguments: int) -> None:
    address, width, height = surface(pixels)
    colour, clear_first = clear_args(background)
    result = export(address, width, height, *arguments, colour, clear_first)
    if result:
        raise_for(result, name)


def starfield(pixels: Pixels, count: int, frame: int, color: int, background: Optional[int] = None) -> None:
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
        u32(count, "count"),
        u32(frame, "frame"),
        u32(color, "color"),
    )


def rect_field(
    pixels: Pixels, count: int, frame: int, color_a: int, color_b: int, background: Optional[int] = None
) -> None:
    """Draw ``count`` (0..10,000) rectangles of 3 to 10 pixels in two colours for ``frame``.

    Raises
    ------
    InvalidArgument
        If ``count`` is above 10,000 or a dimension is out of range.
    """
    colors = u32(color_a, "color_a"), u32(color_b, "color_b")
    _scene(
        _rect_field, "VelmoorRaster_RectField", pixels, background, u32(count, "count"), u32(frame, "frame"), *colors
    )


def swarm(pixels: Pixels, count: int, frame: int, color: int, background: Optional[int] = None) -> None:
    """Draw ``count`` (0..10,000) 5 x 5 squares bouncing inside the surface, at ``frame``.

    Raises
    ------
    InvalidArgument
        If ``count`` is above 10,000 or a dimension is out of range.
    """
    _scene(
        _swarm, "VelmoorRaster_Swarm", pixels, background, u32(count, "count"), u32(frame, "frame"), u32(color, "color")
    )


def particles(
    pixels: Pixels, count: int, frame: int, color_a: int, color_b: int, background: Optional[int] = None
) -> None:
    """Draw ``count`` (0..10,000) particles of a golden-angle spiral turned to ``frame`` (an int32).

    Raises
    ------
    InvalidArgument
        If ``count`` is above 10,000 or a dimension is out of range.
    """
    colors = u32(color_a, "color_a"), u32(color_b, "color_b")
    _scene(_particles, "VelmoorRaster_Particles", pixels, background, u32(count, "count"), i32(frame, "frame"), *colors)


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
