"""Checks of the arrays and values handed to the exports.

Every size the C side relies on comes from the array it writes or reads, and
every array is checked for dtype, shape, contiguity and (for outputs)
writability before an export is called: a wrong array raises TypeError or
:class:`~velmoor.InvalidArgument` and is never copied. Shapes, strides and
addresses are always read from the plain ``ndarray`` underneath, never
through a subclass, whose ``shape`` or ``flags`` could say anything.
Integers are checked against their C type, since ctypes would wrap them
silently; a value of the wrong type raises TypeError naming the argument.
"""

from __future__ import annotations

import ctypes
import operator
import sys
from typing import Any, Optional, Union

import numpy as np
import numpy.typing as npt

from .errors import refuse

UINT32_MAX = 2**32 - 1
UINT64_MAX = 2**64 - 1
INT32_MIN, INT32_MAX = -(2**31), 2**31 - 1
MAX_DIMENSION = 16384  # rows and columns of a surface

UINT32 = np.dtype(np.uint32)
UINT64 = np.dtype(np.uint64)

Pointer = Optional[Any]  # what a c_void_p argument takes: None, an int or a byref()
Color = Union[int, "tuple[int, int, int]"]  # 0xRRGGBB, or (r, g, b) of 0..255 each

# Stands in for an empty input array: the exports refuse a null pointer even
# when they would read nothing through it.
_EMPTY = ctypes.create_string_buffer(32)
EMPTY_INPUT = ctypes.byref(_EMPTY)


def plain(array: Any, name: str) -> npt.NDArray[Any]:
    """``array`` itself when it is a plain ndarray, else a plain view of the
    same memory with the real shape, strides and flags.

    Raises
    ------
    TypeError
        If ``array`` is not a numpy array.
    """
    if type(array) is np.ndarray:
        return array
    if not isinstance(array, np.ndarray):
        raise TypeError(f"{name} must be a numpy array, not {type(array).__name__}")
    # The C method, not whatever a subclass put in its place.
    return np.ndarray.view(array, np.ndarray)


def _require_array(array: Any, name: str, dtype: np.dtype[Any], ndim: int) -> npt.NDArray[Any]:
    real = plain(array, name)
    if real.dtype != dtype:
        raise TypeError(f"{name} must have dtype {dtype}, not {real.dtype}")
    if real.ndim != ndim:
        raise refuse(f"{name} must have {ndim} dimension{'s' if ndim > 1 else ''}, not shape {real.shape}")
    if not real.flags.c_contiguous:
        raise refuse(f"{name} must be C-contiguous (pass numpy.ascontiguousarray({name}) for a copy)")
    return real


def _data_pointer_offset() -> Optional[int]:
    # An ndarray's data pointer is the first field after the object header
    # (numpy's PyArray_DATA reads it there). Reading it is much quicker than
    # numpy's ctypes or buffer interfaces, which build a description of the
    # dtype on every call; it is used only where it proves right here.
    if sys.implementation.name != "cpython":
        return None
    offset = 2 * ctypes.sizeof(ctypes.c_void_p)
    probe = np.zeros(3, dtype=np.uint8)
    return offset if ctypes.c_void_p.from_address(id(probe) + offset).value == probe.ctypes.data else None


_DATA = _data_pointer_offset()
_read_pointer = ctypes.c_void_p.from_address


def output(array: Any, name: str, dtype: np.dtype[Any], ndim: int) -> tuple[Pointer, npt.NDArray[Any]]:
    """Address and plain view of an array the export writes: C-contiguous, writable, ``dtype``."""
    if type(array) is np.ndarray and array.dtype is dtype and array.ndim == ndim and _DATA is not None:
        flags = array.flags
        if flags.c_contiguous and flags.writeable and array.size:
            return _read_pointer(id(array) + _DATA).value, array
    real = _require_array(array, name, dtype, ndim)
    if not real.flags.writeable:
        raise refuse(f"{name} is read-only")
    # An empty output gets a null pointer, which every export refuses.
    return (real.ctypes.data if real.size else None), real


def input_(array: Any, name: str, dtype: np.dtype[Any], ndim: int = 1) -> tuple[Pointer, npt.NDArray[Any]]:
    """Address and plain view of a C-contiguous array the export only reads."""
    if type(array) is np.ndarray and array.dtype is dtype and array.ndim == ndim and _DATA is not None:
        if array.flags.c_contiguous and array.size:
            return _read_pointer(id(array) + _DATA).value, array
    real = _require_array(array, name, dtype, ndim)
    return (real.ctypes.data if real.size else EMPTY_INPUT), real


def check_dimensions(width: int, height: int, name: str) -> None:
    """Refuse a surface size outside 1..16384 in either direction, naming ``name``."""
    if not 1 <= height <= MAX_DIMENSION:
        raise refuse(f"{name} has {height} rows; a surface has 1..{MAX_DIMENSION} rows")
    if not 1 <= width <= MAX_DIMENSION:
        raise refuse(f"{name} has {width} columns; a surface has 1..{MAX_DIMENSION} columns")


def surface(pixels: Any, name: str = "pixels") -> tuple[Pointer, int, int]:
    """Address, width and height of a (height, width) uint32 pixel array of 1..16384 each way."""
    address, real = output(pixels, name, UINT32, 2)
    height, width = real.shape
    if not (0 < height <= MAX_DIMENSION and 0 < width <= MAX_DIMENSION):
        check_dimensions(width, height, name)
    return address, width, height


def sized_image(array: Any, name: str, width: int, height: int, written: bool) -> tuple[Pointer, npt.NDArray[Any]]:
    """Address and plain view of a (height, width) uint32 array whose size the export takes on trust."""
    address, real = output(array, name, UINT32, 2) if written else input_(array, name, UINT32, 2)
    if real.shape != (height, width):
        raise refuse(f"{name} has shape {real.shape}, not (height, width) = ({height}, {width})")
    return address, real


def records(
    array: Any, name: str, dtype: np.dtype[Any], limit: int = INT32_MAX, what: str = "records"
) -> tuple[Pointer, int, npt.NDArray[Any]]:
    """Address, length and plain view of a one-dimensional record array the export reads."""
    address, real = input_(array, name, dtype)
    count = real.shape[0]
    if count > limit:
        raise refuse(f"{name} holds {count:,} {what}; a call takes at most {limit:,}")
    return address, count, real


def clear_args(background: Optional[Color]) -> tuple[int, int]:
    """The (background, clear) pair of a drawing export: None means no clear."""
    return (0, 0) if background is None else (color(background, "background"), 1)


def _checked(value: Any, name: str, low: int, high: int, c_type: str) -> int:
    # The slow path of the checks below: numpy integers, and the errors.
    if not isinstance(value, (int, np.integer)) or isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name} must be an int, not {type(value).__name__}")
    value = int(value)
    if not low <= value <= high:
        raise OverflowError(f"{name} must lie in {low}..{high} ({c_type}), got {value}")
    return value


def u32(value: Any, name: str) -> int:
    """``value`` as a uint32 argument."""
    if type(value) is int and 0 <= value <= UINT32_MAX:
        return value
    return _checked(value, name, 0, UINT32_MAX, "uint32")


def i32(value: Any, name: str) -> int:
    """``value`` as an int32 argument."""
    if type(value) is int and INT32_MIN <= value <= INT32_MAX:
        return value
    return _checked(value, name, INT32_MIN, INT32_MAX, "int32")


def u64(value: Any, name: str) -> int:
    """``value`` as a uint64 argument; also a window or device-context handle (0 is null)."""
    if type(value) is int and 0 <= value <= UINT64_MAX:
        return value
    return _checked(value, name, 0, UINT64_MAX, "uint64")


def integer(value: Any, name: str) -> int:
    """``value`` as a Python int of any size (a key code, a size), or TypeError naming ``name``."""
    if type(value) is int:
        return value
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name} must be an int, not {type(value).__name__}")
    try:
        return operator.index(value)
    except TypeError:
        raise TypeError(f"{name} must be an int, not {type(value).__name__}") from None


def color(value: Any, name: str) -> int:
    """A colour argument: an int 0x00RRGGBB (any uint32; the exports mask what
    they must) or an (r, g, b) sequence of three ints 0..255."""
    if type(value) is int and 0 <= value <= UINT32_MAX:
        return value
    if isinstance(value, (tuple, list)):
        if len(value) != 3:
            raise TypeError(f"{name} must be 0xRRGGBB or (r, g, b), not a sequence of {len(value)}")
        channels = [integer(part, f"{name}[{i}]") for i, part in enumerate(value)]
        for i, part in enumerate(channels):
            if not 0 <= part <= 255:
                raise OverflowError(f"{name}[{i}] must lie in 0..255, got {part}")
        return channels[0] << 16 | channels[1] << 8 | channels[2]
    if isinstance(value, (int, np.integer)) and not isinstance(value, (bool, np.bool_)):
        return _checked(value, name, 0, UINT32_MAX, "uint32")
    raise TypeError(f"{name} must be 0xRRGGBB or (r, g, b), not {type(value).__name__}")


def nonzero_query(query: Any) -> int:
    """A tag query: a uint64 with at least one bit set."""
    checked = u64(query, "query")
    if checked == 0:
        raise refuse("query is 0; a query names at least one tag")
    return checked


def positive_k(k: Any) -> int:
    """``k`` checked: an int in 1..2**32 - 1."""
    checked = integer(k, "k")
    if not 1 <= checked <= UINT32_MAX:
        raise refuse(f"k is {checked}; it must lie in 1..{UINT32_MAX}")
    return checked
