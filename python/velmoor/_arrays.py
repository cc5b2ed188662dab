"""Checks of the arrays and integers handed to the exports.

Every size the C side relies on comes from the array it writes or reads, and
every array is checked for dtype, shape, contiguity and (for outputs)
writability before an export is called: a wrong array raises
TypeError or ValueError and is never copied. Integers are checked against
their C type, since ctypes would wrap them silently.
"""

from __future__ import annotations

import ctypes
import sys
from typing import Any, Optional

import numpy as np

UINT32_MAX = 2**32 - 1
UINT64_MAX = 2**64 - 1
INT32_MIN, INT32_MAX = -(2**31), 2**31 - 1

UINT32 = np.dtype(np.uint32)
UINT64 = np.dtype(np.uint64)

Pointer = Optional[Any]  # what a c_void_p argument takes: None, an int or a byref()

# Stands in for an empty input array: the exports refuse a null pointer even
# when they would read nothing through it.
_EMPTY = ctypes.create_string_buffer(32)
EMPTY_INPUT = ctypes.byref(_EMPTY)


def _require_array(array: Any, name: str, dtype: np.dtype, ndim: int) -> np.ndarray:
    if not isinstance(array, np.ndarray):
        raise TypeError(f"{name} must be a numpy array, not {type(array).__name__}")
    if array.dtype != dtype:
        raise TypeError(f"{name} must have dtype {dtype}, not {array.dtype}")
    if array.ndim != ndim:
        raise ValueError(f"{name} must have {ndim} dimension{'s' if ndim > 1 else ''}, not shape {array.shape}")
    if not array.flags.c_contiguous:
        raise ValueError(f"{name} must be C-contiguous (pass numpy.ascontiguousarray({name}) for a copy)")
    return array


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


def output(array: Any, name: str, dtype: np.dtype, ndim: int) -> Pointer:
    """Address of an array the export writes: C-contiguous, writable, ``dtype``."""
    if type(array) is np.ndarray and array.dtype is dtype and array.ndim == ndim and _DATA is not None:
        flags = array.flags
        if flags.c_contiguous and flags.writeable and array.size:
            return _read_pointer(id(array) + _DATA).value
    _require_array(array, name, dtype, ndim)
    if not array.flags.writeable:
        raise ValueError(f"{name} is read-only")
    # An empty output gets a null pointer, which every export refuses.
    return array.ctypes.data if array.size else None


def input_(array: Any, name: str, dtype: np.dtype, ndim: int = 1) -> Pointer:
    """Address of a C-contiguous array the export only reads."""
    if type(array) is np.ndarray and array.dtype is dtype and array.ndim == ndim and _DATA is not None:
        if array.flags.c_contiguous and array.size:
            return _read_pointer(id(array) + _DATA).value
    _require_array(array, name, dtype, ndim)
    return array.ctypes.data if array.size else EMPTY_INPUT


def surface(pixels: Any, name: str = "pixels") -> tuple[Pointer, int, int]:
    """Address, width and height of a (height, width) uint32 pixel array."""
    address = output(pixels, name, UINT32, 2)
    height, width = pixels.shape
    if width > INT32_MAX or height > INT32_MAX:
        raise ValueError(f"{name} has shape {pixels.shape}, beyond any surface")
    return address, width, height


def sized_image(array: Any, name: str, width: int, height: int, written: bool) -> Pointer:
    """Address of a (height, width) uint32 array whose size the export takes on trust."""
    address = output(array, name, UINT32, 2) if written else input_(array, name, UINT32, 2)
    if array.shape != (height, width):
        raise ValueError(f"{name} has shape {array.shape}, not (height, width) = ({height}, {width})")
    return address


def records(array: Any, name: str, dtype: np.dtype, limit: int = INT32_MAX) -> tuple[Pointer, int]:
    """Address and length of a one-dimensional record array the export reads."""
    address = input_(array, name, dtype)
    count = array.shape[0]
    if count > limit:
        raise ValueError(f"{name} holds {count} records, more than a call takes")
    return address, count


def clear_args(background: Optional[int]) -> tuple[int, int]:
    """The (background, clear) pair of a drawing export: None means no clear."""
    return (0, 0) if background is None else (u32(background, "background"), 1)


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
