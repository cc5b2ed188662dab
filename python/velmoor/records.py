"""The Draw command and Operation records as numpy dtypes, and their builders.

Both records are little-endian 32-bit fields with no padding: 28 bytes for a
Draw command, 24 for an Operation. The dtypes are checked against
``ctypes.Structure`` copies of the C structs when this module is imported, so
an array of them can be handed to the exports as it is.
"""

from __future__ import annotations

import ctypes
import enum
from collections.abc import Iterable
from typing import Any

import numpy as np
import numpy.typing as npt

from ._arrays import i32, u32

__all__ = [
    "DRAW_COMMAND",
    "OPERATION",
    "DrawKind",
    "OperationKind",
    "rect",
    "disc",
    "line",
    "commands",
    "operation",
    "operations",
]


class DrawKind(enum.IntEnum):
    """Kinds of Draw command."""

    RECT = 1
    DISC = 2
    LINE = 3


class OperationKind(enum.IntEnum):
    """Scenes an Operation expands into on the GPU."""

    STARFIELD = 1
    PARTICLES = 2
    SWARM = 3
    CUBE_FIELD = 4
    RECT_FIELD = 5


DRAW_COMMAND = np.dtype(
    [("kind", "<i4"), ("x1", "<i4"), ("y1", "<i4"), ("x2", "<i4"), ("y2", "<i4"), ("color", "<u4"), ("width", "<i4")]
)
"""numpy dtype of the 28-byte Draw command record."""

OPERATION = np.dtype(
    [("kind", "<i4"), ("count", "<i4"), ("frame", "<i4"), ("color_a", "<u4"), ("color_b", "<u4"), ("insert_at", "<i4")]
)
"""numpy dtype of the 24-byte Operation record."""


class _DrawCommandStruct(ctypes.LittleEndianStructure):
    _pack_ = 1
    _fields_ = [(name, ctypes.c_int32) for name in ("kind", "x1", "y1", "x2", "y2")] + [
        ("color", ctypes.c_uint32),
        ("width", ctypes.c_int32),
    ]


class _OperationStruct(ctypes.LittleEndianStructure):
    _pack_ = 1
    _fields_ = [
        ("kind", ctypes.c_int32),
        ("count", ctypes.c_int32),
        ("frame", ctypes.c_int32),
        ("color_a", ctypes.c_uint32),
        ("color_b", ctypes.c_uint32),
        ("insert_at", ctypes.c_int32),
    ]


def _check_layout(dtype: np.dtype, struct: type[ctypes.Structure], size: int) -> None:
    # The exports read these arrays with a fixed stride: a layout that drifted
    # would draw garbage, so refuse to import instead.
    offsets = {name: getattr(struct, name).offset for name, _ in struct._fields_}
    if (
        dtype.itemsize != size
        or ctypes.sizeof(struct) != size
        or {n: dtype.fields[n][1] for n in dtype.names} != offsets
    ):
        raise ImportError(f"velmoor: the {struct.__name__} layout does not match its {size}-byte C record")


_check_layout(DRAW_COMMAND, _DrawCommandStruct, 28)
_check_layout(OPERATION, _OperationStruct, 24)


def _record(dtype: np.dtype, fields: tuple[int, ...]) -> np.void:
    return np.array(fields, dtype=dtype)[()]


def rect(x: int, y: int, w: int, h: int, color: int) -> np.void:
    """A rectangle: top-left (x, y), w columns by h rows.

    Returns
    -------
    numpy.void
        One record of dtype :data:`DRAW_COMMAND`.
    """
    return _record(
        DRAW_COMMAND,
        (DrawKind.RECT, i32(x, "x"), i32(y, "y"), i32(w, "w"), i32(h, "h"), u32(color, "color"), 0),
    )


def disc(x: int, y: int, diameter: int, color: int) -> np.void:
    """A disc whose bounding square has its top-left corner at (x, y).

    Returns
    -------
    numpy.void
        One record of dtype :data:`DRAW_COMMAND`.
    """
    return _record(
        DRAW_COMMAND,
        (DrawKind.DISC, i32(x, "x"), i32(y, "y"), i32(diameter, "diameter"), 0, u32(color, "color"), 0),
    )


def line(x1: int, y1: int, x2: int, y2: int, color: int, width: int = 1) -> np.void:
    """A line from (x1, y1) to (x2, y2), ``width`` pixels thick.

    Returns
    -------
    numpy.void
        One record of dtype :data:`DRAW_COMMAND`.
    """
    return _record(
        DRAW_COMMAND,
        (
            DrawKind.LINE,
            i32(x1, "x1"),
            i32(y1, "y1"),
            i32(x2, "x2"),
            i32(y2, "y2"),
            u32(color, "color"),
            i32(width, "width"),
        ),
    )


def _array_of(dtype: np.dtype, records: Iterable[Any], what: str) -> npt.NDArray[np.void]:
    items = list(records)
    for i, item in enumerate(items):
        if isinstance(item, np.void):
            if item.dtype != dtype:
                raise TypeError(f"item {i} is a record of dtype {item.dtype}, not a {what}")
        elif not (isinstance(item, tuple) and len(item) == len(dtype.names)):
            raise TypeError(f"item {i} must be a {what} record or a tuple of {len(dtype.names)} ints")
        else:
            for name, value in zip(dtype.names, item):
                (u32 if dtype.fields[name][0].kind == "u" else i32)(value, f"item {i} {name}")
    return np.array(items, dtype=dtype).reshape(len(items))


def commands(records: Iterable[Any]) -> npt.NDArray[np.void]:
    """A :data:`DRAW_COMMAND` array from records or 7-tuples.

    Parameters
    ----------
    records : iterable
        Records made by :func:`rect`, :func:`disc` and :func:`line`, or
        tuples ``(kind, x1, y1, x2, y2, color, width)``.

    Returns
    -------
    numpy.ndarray
        A new one-dimensional, C-contiguous array of dtype :data:`DRAW_COMMAND`.
    """
    return _array_of(DRAW_COMMAND, records, "Draw command")


def operation(kind: int, count: int, frame: int, color_a: int, color_b: int = 0, insert_at: int = 0) -> np.void:
    """An Operation: ``count`` items of scene ``kind`` at ``frame``, placed
    before the caller's command ``insert_at``.

    Returns
    -------
    numpy.void
        One record of dtype :data:`OPERATION`.
    """
    return _record(
        OPERATION,
        (
            i32(kind, "kind"),
            i32(count, "count"),
            i32(frame, "frame"),
            u32(color_a, "color_a"),
            u32(color_b, "color_b"),
            i32(insert_at, "insert_at"),
        ),
    )


def operations(records: Iterable[Any]) -> npt.NDArray[np.void]:
    """An :data:`OPERATION` array from records or 6-tuples.

    Returns
    -------
    numpy.ndarray
        A new one-dimensional, C-contiguous array of dtype :data:`OPERATION`.
    """
    return _array_of(OPERATION, records, "Operation")
