"""VelmoorRaster's drawing through a device context (Windows): the grid and
cube-field wireframe scenes, Draw commands through GDI, and the trim of the
cached drawing objects. Device contexts are ints. Re-exported by
:mod:`velmoor.raster` when the loaded library has them.
"""

from __future__ import annotations

from typing import Any, Optional

import numpy as np
import numpy.typing as npt

from . import _lib
from ._arrays import EMPTY_INPUT, Color, clear_args, color, i32, surface, u32, u64
from ._commands import command_buffer, raise_for_commands
from .errors import raise_for

__all__ = ["grid", "cube_field", "starfield_cube_field", "render_gdi_commands", "trim"]

_native = _lib.RASTER.functions()


def grid(
    dc: int, origin_x: int, origin_y: int, columns: int, rows: int, cell_width: int, cell_height: int, color: Color
) -> None:
    """Draw a grid of ``columns`` x ``rows`` cells (0..4096 each) from (origin_x, origin_y) through ``dc``.

    Raises
    ------
    InvalidArgument
        A null ``dc``, a count or cell size out of range, or GDI failed to draw.
    """
    result = _native.VelmoorRaster_Grid(
        u64(dc, "dc"),
        i32(origin_x, "origin_x"),
        i32(origin_y, "origin_y"),
        i32(columns, "columns"),
        i32(rows, "rows"),
        i32(cell_width, "cell_width"),
        i32(cell_height, "cell_height"),
        _color_of(color),
    )
    if result:
        raise_for(result, "VelmoorRaster_Grid")


def _color_of(value: Color) -> int:
    return color(value, "color")


def cube_field(dc: int, width: int, height: int, count: int, frame: int, color: Color) -> None:
    """Draw ``count`` (0..256) rotating wireframe cubes spread over ``width`` x ``height`` through ``dc``.

    Raises
    ------
    InvalidArgument
        A null ``dc``, a size or count out of range, or GDI failed to draw.
    """
    result = _native.VelmoorRaster_CubeField(
        u64(dc, "dc"),
        i32(width, "width"),
        i32(height, "height"),
        i32(count, "count"),
        i32(frame, "frame"),
        _color_of(color),
    )
    if result:
        raise_for(result, "VelmoorRaster_CubeField")


def starfield_cube_field(
    pixels: npt.NDArray[np.uint32],
    dc: int,
    star_count: int,
    star_frame: int,
    star_color: Color,
    cube_count: int,
    cube_frame: int,
    cube_color: Color,
    background: Optional[Color] = None,
) -> None:
    """Draw a star field into ``pixels``, then a cube field of the same size through ``dc``.

    Raises
    ------
    InvalidArgument
        The star field or the cube field refused its arguments (the stars are
        drawn before ``dc`` is looked at), or GDI failed to draw.
    """
    address, width, height = surface(pixels)
    colour, clear_first = clear_args(background)
    result = _native.VelmoorRaster_StarfieldCubeField(
        address,
        u64(dc, "dc"),
        width,
        height,
        u32(star_count, "star_count"),
        u32(star_frame, "star_frame"),
        color(star_color, "star_color"),
        i32(cube_count, "cube_count"),
        i32(cube_frame, "cube_frame"),
        color(cube_color, "cube_color"),
        colour,
        clear_first,
    )
    if result:
        raise_for(result, "VelmoorRaster_StarfieldCubeField")


def render_gdi_commands(dc: int, width: int, height: int, commands: Any, background: Optional[Color] = None) -> None:
    """Draw ``commands`` through ``dc`` with GDI's own pixel rules.

    ``width`` and ``height`` (1..16384) bound only the clear; the commands are
    clipped by the device context.

    ``commands`` is a :data:`velmoor.DRAW_COMMAND` array or a list of records.

    Raises
    ------
    InvalidArgument
        A null ``dc``, a size out of range, too many commands, or a command of
        unsupported kind (named by its index; those before it stay drawn).
    """
    commands_address, count, listed = command_buffer(commands)
    colour, clear_first = clear_args(background)
    # The export only checks its pixel pointer for null: everything goes through dc.
    result = _native.VelmoorRaster_RenderGdiCommands(
        EMPTY_INPUT,
        i32(width, "width"),
        i32(height, "height"),
        u64(dc, "dc"),
        commands_address,
        count,
        colour,
        clear_first,
    )
    if result:
        raise_for_commands(result, "VelmoorRaster_RenderGdiCommands", listed)


def trim() -> None:
    """Give back the cached brushes and pens, this thread's scene storage and the cube table."""
    _native.VelmoorRaster_Trim()
