"""The Draw command and Operation records: numpy dtypes, record classes and builders.

A Draw command is 28 bytes, seven little-endian 32-bit fields with no
padding (:data:`DRAW_COMMAND`); an Operation 24 bytes, six fields
(:data:`OPERATION`). The dtypes are checked against ``ctypes.Structure``
copies of the C structs when this module is imported, so an array of them
can be handed to the exports as it is.

What the fields of a Draw command mean depends on its kind:

=========  ==============================  ==================  ==========  ============
kind       ``x1``, ``y1``                  ``x2``              ``y2``      ``width``
=========  ==============================  ==================  ==========  ============
1 rect     left column, top row            width (columns)     height      ignored
                                                               (rows)
2 disc     left column and top row of      diameter            ignored     ignored
           the bounding square
3 line     first endpoint                  x of the second     y of the    thickness
                                           endpoint            second
                                                               endpoint
=========  ==============================  ==================  ==========  ============

The pixels each kind covers on the CPU (the GPU differs in places, see
:func:`velmoor.gpu.render_commands`):

- A rect covers columns x .. x + w - 1 and rows y .. y + h - 1; a width or
  height of 0 or less covers nothing.
- A disc of odd diameter d = 2r + 1 covers the pixels of its bounding square
  within distance r of the centre (x + r, y + r). An even diameter d = 2r
  covers rows y .. y + d - 1 (the circle's lowest row is not drawn) and its
  centre row is d + 1 pixels wide, one past the square's right edge, at
  column x + d. Diameter 1 is the single pixel (x, y); 0 or less is nothing.
- A line stamps a square of side 2 * (width // 2) + 1 on every point of its
  Bresenham walk, both endpoints included: thickness 0 or 1 draws 1 pixel
  across, 2 or 3 draw 3 (so thickness 2 covers 3 rows of a horizontal
  line), 4 or 5 draw 5, and a negative thickness draws 1. The stamps reach
  width // 2 pixels past each endpoint, so the caps stick out beyond the
  line's ends, and a line of length 0 is one whole stamp.
- Colours are 0x00RRGGBB; the CPU writes ``color & 0xFFFFFF``.
- Coordinates may lie anywhere in the int32 range; everything is clipped to
  the surface, and later commands cover earlier ones.

The builders take every colour as a 0xRRGGBB int or an (r, g, b) tuple.
"""

from __future__ import annotations

import ctypes
import enum
from collections.abc import Iterable
from typing import Any, NamedTuple, Union

import numpy as np
import numpy.typing as npt

from ._arrays import INT32_MAX, INT32_MIN, UINT32_MAX, Color, color, i32, plain, u32
from .errors import refuse

__all__ = [
    "DRAW_COMMAND",
    "OPERATION",
    "DrawKind",
    "OperationKind",
    "DrawCommand",
    "Operation",
    "rect",
    "disc",
    "line",
    "rects",
    "discs",
    "lines",
    "commands",
    "operation",
    "operations",
    "describe",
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
"""numpy dtype of the 28-byte Draw command record (fields by kind: see the module's docs)."""

OPERATION = np.dtype(
    [("kind", "<i4"), ("count", "<i4"), ("frame", "<i4"), ("color_a", "<u4"), ("color_b", "<u4"), ("insert_at", "<i4")]
)
"""numpy dtype of the 24-byte Operation record."""

CommandArray = npt.NDArray[np.void]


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


def _check_layout(dtype: np.dtype[Any], struct: type[ctypes.Structure], size: int) -> None:
    # The exports read these arrays with a fixed stride: a layout that drifted
    # would draw garbage, so refuse to import instead.
    offsets = {name: getattr(struct, name).offset for name, *_ in struct._fields_}
    fields: Any = dtype.fields or {}
    if dtype.itemsize != size or ctypes.sizeof(struct) != size or {n: fields[n][1] for n in fields} != offsets:
        raise ImportError(f"velmoor: the {struct.__name__} layout does not match its {size}-byte C record")


_check_layout(DRAW_COMMAND, _DrawCommandStruct, 28)
_check_layout(OPERATION, _OperationStruct, 24)


def _hex(value: int) -> str:
    return f"0x{value:06X}"


class _DrawCommandFields(NamedTuple):
    kind: int
    x1: int
    y1: int
    x2: int
    y2: int
    color: int
    width: int


class DrawCommand(_DrawCommandFields):
    """One Draw command, as :func:`rect`, :func:`disc` and :func:`line` make it.

    A tuple of the seven fields in record order, so a list of them converts
    to a :data:`DRAW_COMMAND` array as it is; fields read by name too
    (``command.x1`` or ``command["x1"]``). Its repr is the builder call that
    makes it. Every field is checked against its C type when it is made,
    also by ``DrawCommand(...)`` and ``_replace``.
    """

    __slots__ = ()

    def __new__(cls, kind: int, x1: int, y1: int, x2: int, y2: int, color: int, width: int) -> DrawCommand:
        fields = (i32(kind, "kind"), i32(x1, "x1"), i32(y1, "y1"), i32(x2, "x2"), i32(y2, "y2"), u32(color, "color"))
        return tuple.__new__(cls, (*fields, i32(width, "width")))

    @classmethod
    def _make(cls, iterable: Iterable[Any], *, new: Any = None, len: Any = None) -> DrawCommand:
        return cls(*iterable)

    def _replace(self, **changes: Any) -> DrawCommand:
        return type(self)(**{**self._asdict(), **changes})

    def __repr__(self) -> str:
        kind, x1, y1, x2, y2, colour, width = self
        if kind == DrawKind.RECT:
            return f"velmoor.rect(x={x1}, y={y1}, w={x2}, h={y2}, color={_hex(colour)})"
        if kind == DrawKind.DISC:
            return f"velmoor.disc(x={x1}, y={y1}, diameter={x2}, color={_hex(colour)})"
        if kind == DrawKind.LINE:
            return f"velmoor.line(x1={x1}, y1={y1}, x2={x2}, y2={y2}, color={_hex(colour)}, width={width})"
        fields = f"x1={x1}, y1={y1}, x2={x2}, y2={y2}, color={_hex(colour)}, width={width}"
        return f"velmoor.DrawCommand(kind={kind}, {fields})"

    def __getitem__(self, key: Any) -> Any:
        if isinstance(key, str):
            return getattr(self, key)
        return tuple.__getitem__(self, key)


class _OperationFields(NamedTuple):
    kind: int
    count: int  # type: ignore[assignment]  # the record's field, over tuple.count
    frame: int
    color_a: int
    color_b: int
    insert_at: int


class Operation(_OperationFields):
    """One Operation, as :func:`operation` makes it: a tuple of the six fields
    in record order, readable by name, checked when made, whose repr is the
    builder call."""

    __slots__ = ()

    def __new__(cls, kind: int, count: int, frame: int, color_a: int, color_b: int, insert_at: int) -> Operation:
        fields = (i32(kind, "kind"), i32(count, "count"), i32(frame, "frame"))
        colours = (u32(color_a, "color_a"), u32(color_b, "color_b"))
        return tuple.__new__(cls, (*fields, *colours, i32(insert_at, "insert_at")))

    @classmethod
    def _make(cls, iterable: Iterable[Any], *, new: Any = None, len: Any = None) -> Operation:
        return cls(*iterable)

    def _replace(self, **changes: Any) -> Operation:
        return type(self)(**{**self._asdict(), **changes})

    def __repr__(self) -> str:
        kind, count, frame, color_a, color_b, insert_at = self
        try:
            kind_text = f"velmoor.OperationKind.{OperationKind(kind).name}"
        except ValueError:
            kind_text = str(kind)
        return (
            f"velmoor.operation({kind_text}, count={count}, frame={frame}, color_a={_hex(color_a)},"
            f" color_b={_hex(color_b)}, insert_at={insert_at})"
        )

    def __getitem__(self, key: Any) -> Any:
        if isinstance(key, str):
            return getattr(self, key)
        return tuple.__getitem__(self, key)


_new = tuple.__new__  # builds a record from values the builder has checked


def rect(x: int, y: int, w: int, h: int, color: Color) -> DrawCommand:
    """A rectangle: columns x .. x + w - 1 of rows y .. y + h - 1 (nothing when w or h is 0 or less).

    The record holds w in ``x2`` and h in ``y2``; ``width`` is 0.
    """
    return _new(DrawCommand, (DrawKind.RECT, i32(x, "x"), i32(y, "y"), i32(w, "w"), i32(h, "h"), _color(color), 0))


def disc(x: int, y: int, diameter: int, color: Color) -> DrawCommand:
    """A disc in the square of side ``diameter`` whose top-left corner is (x, y).

    The record holds the diameter in ``x2``; ``y2`` and ``width`` are 0. An
    even diameter d covers d rows and d + 1 columns on the CPU (see the
    module's docs).
    """
    fields = (DrawKind.DISC, i32(x, "x"), i32(y, "y"), i32(diameter, "diameter"), 0, _color(color), 0)
    return _new(DrawCommand, fields)


def line(x1: int, y1: int, x2: int, y2: int, color: Color, width: int = 1) -> DrawCommand:
    """A line from (x1, y1) to (x2, y2), both ends drawn, ``width`` pixels thick.

    Each point stamps a square of side 2 * (width // 2) + 1, so width 2
    covers 3 rows like width 3, and the caps reach width // 2 pixels past
    the endpoints.
    """
    ends = (i32(x1, "x1"), i32(y1, "y1"), i32(x2, "x2"), i32(y2, "y2"))
    return _new(DrawCommand, (DrawKind.LINE, *ends, _color(color), i32(width, "width")))


def _color(value: Any) -> int:
    return color(value, "color")


def operation(kind: int, count: int, frame: int, color_a: Color, color_b: Color = 0, insert_at: int = 0) -> Operation:
    """An Operation: ``count`` items of scene ``kind`` at ``frame``, placed
    before the caller's command ``insert_at``."""
    return Operation(i32(kind, "kind"), count, frame, color(color_a, "color_a"), color(color_b, "color_b"), insert_at)


# ---- Vectorised builders ----

ArrayOrScalar = Union[int, npt.ArrayLike]
_FIELD_RANGES = {"i": (INT32_MIN, INT32_MAX, "int32"), "u": (0, UINT32_MAX, "uint32")}


def _integers(value: Any, name: str) -> npt.NDArray[Any]:
    array = plain(value, name) if isinstance(value, np.ndarray) else np.asarray(value)
    if array.dtype.kind not in "iu":
        if array.dtype.kind == "O" or array.size:
            raise TypeError(f"{name} must hold integers, not {array.dtype}")
        array = array.astype(np.int32)
    return array


def _colors(value: Any) -> npt.NDArray[Any]:
    if isinstance(value, tuple):
        return np.asarray(color(value, "color"), dtype=np.uint32)
    if isinstance(value, np.ndarray) and value.dtype == np.uint8 and value.ndim >= 1 and value.shape[-1] == 3:
        rgb = plain(value, "color").astype(np.uint32)
        return np.asarray((rgb[..., 0] << 16) | (rgb[..., 1] << 8) | rgb[..., 2])
    return _integers(value, "color")


def _first_outside(array: npt.NDArray[Any], shape: tuple[int, ...], low: int, high: int) -> tuple[int, int]:
    spread = np.broadcast_to(array, shape).reshape(-1)
    index = int(np.flatnonzero((spread < low) | (spread > high))[0])
    return index, int(spread[index])


def _batch(builder: str, kind: int, fields: dict[str, tuple[str, Any]]) -> CommandArray:
    # fields: record field -> (argument name, value); every value an int, an
    # array or anything numpy turns into one.
    arrays = {
        field: (name, _colors(value) if field == "color" else _integers(value, name))
        for field, (name, value) in fields.items()
    }
    try:
        shape = np.broadcast_shapes(*(array.shape for _, array in arrays.values()))
    except ValueError:
        shapes = ", ".join(f"{name} {array.shape}" for name, array in arrays.values())
        raise refuse(f"{builder}: the arguments do not broadcast together: {shapes}") from None
    for field, (name, array) in arrays.items():
        low, high, c_type = _FIELD_RANGES[DRAW_COMMAND.fields[field][0].kind]  # type: ignore[index]
        info = np.iinfo(array.dtype)
        if info.min >= low and info.max <= high:
            continue  # the dtype cannot hold a value the field cannot
        if array.size and (array.min() < low or array.max() > high):
            index, value = _first_outside(array, shape, low, high)
            raise OverflowError(f"{builder}: command {index}: {name} = {value} does not fit the {c_type} field {field}")
    built = np.empty(shape, dtype=DRAW_COMMAND)
    built["kind"] = kind
    for field, (_, array) in arrays.items():
        built[field] = array
    return built.reshape(-1)


def rects(x: ArrayOrScalar, y: ArrayOrScalar, w: ArrayOrScalar, h: ArrayOrScalar, color: Any) -> CommandArray:
    """Rectangles from arrays or scalars, broadcast together as numpy does:
    one :data:`DRAW_COMMAND` record per element of the broadcast shape, in C order.

    Parameters
    ----------
    x, y, w, h : int or array of ints
        Top-left corners and extents, as for :func:`rect`.
    color : int, (r, g, b) tuple, array of 0xRRGGBB ints, or uint8 array of shape (..., 3)
        One colour for all, or one per rectangle.

    Returns
    -------
    numpy.ndarray
        A new one-dimensional, C-contiguous :data:`DRAW_COMMAND` array.

    Raises
    ------
    TypeError
        An argument holds something other than integers.
    OverflowError
        A value does not fit its int32 (colour: uint32) field; the message
        names the command's index and the argument.
    InvalidArgument
        The arguments' shapes do not broadcast together.
    """
    return _batch(
        "rects",
        DrawKind.RECT,
        {"x1": ("x", x), "y1": ("y", y), "x2": ("w", w), "y2": ("h", h), "color": ("color", color), "width": ("", 0)},
    )


def discs(x: ArrayOrScalar, y: ArrayOrScalar, d: ArrayOrScalar, color: Any) -> CommandArray:
    """Discs from arrays or scalars, broadcast together: (x, y) the top-left
    corner of each bounding square, ``d`` the diameter (as for :func:`disc`).

    Returns, raises and takes colours as :func:`rects` does.
    """
    return _batch(
        "discs",
        DrawKind.DISC,
        {"x1": ("x", x), "y1": ("y", y), "x2": ("d", d), "y2": ("", 0), "color": ("color", color), "width": ("", 0)},
    )


def lines(
    x1: ArrayOrScalar,
    y1: ArrayOrScalar,
    x2: ArrayOrScalar,
    y2: ArrayOrScalar,
    color: Any,
    width: ArrayOrScalar = 1,
) -> CommandArray:
    """Lines from arrays or scalars, broadcast together: from (x1, y1) to
    (x2, y2), ``width`` pixels thick (as for :func:`line`).

    Returns, raises and takes colours as :func:`rects` does.
    """
    return _batch(
        "lines",
        DrawKind.LINE,
        {
            "x1": ("x1", x1),
            "y1": ("y1", y1),
            "x2": ("x2", x2),
            "y2": ("y2", y2),
            "color": ("color", color),
            "width": ("width", width),
        },
    )


# ---- Lists of records ----


def _array_of(dtype: np.dtype[Any], record_type: type, records: Iterable[Any], what: str) -> npt.NDArray[np.void]:
    items = records if isinstance(records, list) else list(records)
    names = dtype.names or ()
    parts: list[npt.NDArray[np.void]] = []
    start = 0
    for i, item in enumerate(items):
        if type(item) is record_type:
            continue  # checked when it was built
        if isinstance(item, np.ndarray):
            real = plain(item, f"item {i}")
            if real.dtype != dtype or real.ndim != 1:
                raise TypeError(f"item {i} is an array of dtype {real.dtype}, not a one-dimensional {what} array")
            parts += [np.array(items[start:i], dtype=dtype).reshape(-1), real]
            start = i + 1
        elif isinstance(item, np.void):
            if item.dtype != dtype:
                raise TypeError(f"item {i} is a record of dtype {item.dtype}, not a {what}")
        elif not (isinstance(item, tuple) and len(item) == len(names)):
            raise TypeError(f"item {i} must be a {what} record or a tuple of {len(names)} ints")
        else:
            for name, value in zip(names, item):
                kind = dtype.fields[name][0].kind  # type: ignore[index]
                (u32 if kind == "u" else i32)(value, f"item {i} {name}")
    if parts:
        parts.append(np.array(items[start:], dtype=dtype).reshape(-1))
        return np.concatenate(parts)
    return np.array(items, dtype=dtype).reshape(len(items))


def commands(records: Iterable[Any]) -> CommandArray:
    """A :data:`DRAW_COMMAND` array from records, 7-tuples and command arrays, in order.

    Parameters
    ----------
    records : iterable
        :class:`DrawCommand` records (from :func:`rect`, :func:`disc`,
        :func:`line`), tuples ``(kind, x1, y1, x2, y2, color, width)``, rows
        of a :data:`DRAW_COMMAND` array, or whole one-dimensional
        :data:`DRAW_COMMAND` arrays (from :func:`rects` and the like), which
        are joined in.

    Returns
    -------
    numpy.ndarray
        A new one-dimensional, C-contiguous array of dtype :data:`DRAW_COMMAND`.
    """
    return _array_of(DRAW_COMMAND, DrawCommand, records, "Draw command")


def operations(records: Iterable[Any]) -> npt.NDArray[np.void]:
    """An :data:`OPERATION` array from :class:`Operation` records, 6-tuples or
    :data:`OPERATION` arrays, in order.

    Returns
    -------
    numpy.ndarray
        A new one-dimensional, C-contiguous array of dtype :data:`OPERATION`.
    """
    return _array_of(OPERATION, Operation, records, "Operation")


def as_records(value: Any, dtype: np.dtype[Any], name: str) -> Any:
    """``value`` unchanged when it is an array; a list or tuple of records made into one."""
    if isinstance(value, np.ndarray):
        return value
    if isinstance(value, (list, tuple)):
        if dtype is DRAW_COMMAND:
            return commands(value)
        return operations(value)
    raise TypeError(f"{name} must be a numpy array or a list of records, not {type(value).__name__}")


def describe(array: Any) -> list[Any]:
    """The records of a :data:`DRAW_COMMAND` or :data:`OPERATION` array as
    :class:`DrawCommand` or :class:`Operation` tuples, for reading and printing."""
    real = plain(array, "array")
    record_type = DrawCommand if real.dtype == DRAW_COMMAND else Operation if real.dtype == OPERATION else None
    if record_type is None:
        raise TypeError(f"array must have dtype DRAW_COMMAND or OPERATION, not {real.dtype}")
    return [record_type(*map(int, row)) for row in real.reshape(-1).tolist()]
