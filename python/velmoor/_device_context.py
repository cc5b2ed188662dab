"""VelmoorRaster's drawing through a device context (Windows): the grid and
cube-field wireframe scenes, Draw commands through GDI, and the trim of the
cached drawing objects. Device contexts are ints. Re-exported by
:mod:`velmoor.raster` when the loaded library has them.
"""

from __future__ import annotations

from typing import Optional

import numpy as np
import numpy.typing as npt

from . import _lib
from ._arrays import EMPTY_INPUT, clear_args, i32, records, surface, u32, u64
from .errors import raise_for
from .records import DRAW_COMMAND

__all__ = ["grid", "cube_field", "starfield_cube_field", "render_gdi_commands", "trim"]

_native = _lib.RASTER.functions()


def grid(
    dc: int, origin_x: int, origin_y: int, columns: int, rows: int, cell_width: int, cell_height: int, color: int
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
        u32(color, "color"),
    )
    if result:
        raise_for(result, "VelmoorRaster_Grid")


def cube_field(dc: int, width: int, height: int, count: int, frame: int, color: int) -> None:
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
        u32(color, "color"),
    )
    if result:
        raise_for(result, "VelmoorRaster_CubeField")


def starfield_cube_field(
    pixels: npt.NDArray[np.uint32],
    dc: int,
    star_count: int,
    star_frame: int,
    star_color: int,
    cube_count: int,
    cube_frame: int,
    cube_color: int,
    background: Optional[int] = None,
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
        u32(star_color, "star_color"),
        i32(cube_count, "cube_count"),
        i32(cube_frame, "cube_frame"),
        u32(cube_color, "cube_color"),
        colour,
        clear_first,
    )
    if result:
        raise_for(result, "VelmoorRaster_StarfieldCubeField")


def render_gdi_commands(
    dc: int, width: int, height: int, commands: npt.NDArray[np.void], background: Optional[int] = None
) -> None:
    """Draw ``commands`` through ``dc`` with GDI's own pixel rules.

    ``width`` and ``height`` (1..16384) bound only the clear; the commands are
    clipped by the device context.

    Raises
    ------
    InvalidArgument
        A null ``dc``, a size out of range, too many commands, or a command of
        unsupported kind (those before it stay drawn).
    """
    commands_address, count = records(commands, "commands", DRAW_COMMAND)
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
        raise_for(result, "VelmoorRaster_RenderGdiCommands")


def trim() -> None:
    """Give back the cached brushes and pens, this thread's scene storage and the cube table."""
    _native.VelmoorRaster_Trim()
