"""GPU drawing and tag scoring through VelmoorGpu.

The library is loaded on the first call here, not when :mod:`velmoor` is
imported, so a machine without a GPU driver can still draw on the CPU; a
call that cannot load it raises ImportError, saying where it looked.
``memory_budget=None`` passes exactly the GPU buffer bytes the call needs;
an int is handed to the export as it is, and a smaller one than the call
needs raises :class:`~velmoor.OverBudget`.
"""

from __future__ import annotations

import ctypes
from typing import NamedTuple, Optional

import numpy as np
import numpy.typing as npt

from . import _lib
from ._arrays import UINT32, UINT64, UINT64_MAX, output, records, u32, u64
from .errors import FileInvalid, raise_for
from .records import DRAW_COMMAND, OPERATION, OperationKind
from .tags import PathLike, index_info, utf16_path

__all__ = [
    "Adapter",
    "library_path",
    "probe",
    "render_commands",
    "render_operations",
    "render_budget",
    "score_tags",
    "top_tags",
    "trim",
]

MAX_DIMENSION = 16384
ADAPTER_NAME_CAPACITY = 128  # code units of an adapter description, terminator included
_CUBE_LINES = 12  # line commands per cube of a cube-field Operation


class Adapter(NamedTuple):
    """The GPU adapter the library would use."""

    name: str
    dedicated_video_memory: int


def _native():
    return _lib.GPU.functions()


def library_path() -> str:
    """The file VelmoorGpu is loaded from, loading it if need be."""
    _native()
    return _lib.GPU.path  # type: ignore[return-value]


def probe() -> Adapter:
    """Name the adapter the renderer would use, and its dedicated video memory in bytes.

    Raises
    ------
    NoAdapter
        If no usable adapter is found.
    """
    memory = ctypes.c_uint64()
    name = (ctypes.c_uint16 * ADAPTER_NAME_CAPACITY)()
    result = _native().VelmoorGpu_Probe(ctypes.byref(memory), name, ADAPTER_NAME_CAPACITY)
    if result:
        raise_for(result, "VelmoorGpu_Probe")
    units = list(name)
    length = units.index(0) if 0 in units else len(units)
    return Adapter(bytes(name)[: 2 * length].decode("utf-16-le", errors="replace"), memory.value)


def render_budget(command_count: int, width: int, height: int) -> int:
    """GPU buffer bytes a render of ``command_count`` commands on ``width`` x ``height`` needs.

    The command upload plus the pixel buffer and its readback copy:
    28 x ``command_count`` + 2 x 4 x ``width`` x ``height``.
    """
    return DRAW_COMMAND.itemsize * command_count + 2 * 4 * width * height


def _render_target(width: int, height: int, background: int, out: Optional[np.ndarray]):
    """The checked (width, height, background), the pixel array and its address."""
    width, height, background = u32(width, "width"), u32(height, "height"), u32(background, "background")
    if out is None:
        if not (1 <= width <= MAX_DIMENSION and 1 <= height <= MAX_DIMENSION):
            # Nothing worth allocating: a null buffer, which the export refuses.
            return width, height, background, None, None
        out = np.empty((height, width), dtype=np.uint32)
    address = output(out, "out", UINT32, 2)
    if out.shape != (height, width):
        raise ValueError(f"out has shape {out.shape}, not (height, width) = ({height}, {width})")
    return width, height, background, out, address


def render_commands(
    commands: npt.NDArray[np.void],
    width: int,
    height: int,
    background: int,
    out: Optional[npt.NDArray[np.uint32]] = None,
    memory_budget: Optional[int] = None,
) -> npt.NDArray[np.uint32]:
    """Clear to ``background`` and draw ``commands`` (1..1,000,000) on the GPU.

    Parameters
    ----------
    commands : numpy.ndarray
        One-dimensional :data:`velmoor.DRAW_COMMAND` array.
    width, height : int
        The surface, 1..16384 each.
    background : int
        Clear colour; its top byte is dropped.
    out : numpy.ndarray, optional
        A (height, width) C-contiguous ``uint32`` array to write; a new one when None.
    memory_budget : int, optional
        Most GPU buffer bytes the render may need; None passes :func:`render_budget`.

    Returns
    -------
    numpy.ndarray
        ``out``, or the new pixel array.

    Raises
    ------
    InvalidArgument, OverBudget, GpuFailure
    """
    commands_address, count = records(commands, "commands", DRAW_COMMAND, limit=UINT64_MAX)
    width, height, background, pixels, address = _render_target(width, height, background, out)
    budget = render_budget(count, width, height) if memory_budget is None else u64(memory_budget, "memory_budget")
    result = _native().VelmoorGpu_RenderCommands(
        commands_address, u32(count, "command count"), width, height, background, address, budget
    )
    if result:
        raise_for(result, "VelmoorGpu_RenderCommands")
    return pixels


def _expanded_count(operations: npt.NDArray[np.void]) -> int:
    """Draw commands the Operations expand into: their counts, twelve per cube."""
    counts = np.maximum(operations["count"], 0).astype(np.int64)
    lines = np.where(operations["kind"] == OperationKind.CUBE_FIELD, _CUBE_LINES, 1)
    return int((counts * lines).sum())


def render_operations(
    operations: npt.NDArray[np.void],
    commands: Optional[npt.NDArray[np.void]],
    width: int,
    height: int,
    background: int,
    out: Optional[npt.NDArray[np.uint32]] = None,
    memory_budget: Optional[int] = None,
) -> npt.NDArray[np.uint32]:
    """Expand ``operations`` (1..1024) into Draw commands, merge them with
    ``commands`` by each Operation's ``insert_at``, and render on the GPU.

    Parameters
    ----------
    operations : numpy.ndarray
        One-dimensional :data:`velmoor.OPERATION` array.
    commands : numpy.ndarray or None
        The caller's own :data:`velmoor.DRAW_COMMAND` array, or None for none.
    width, height, background, out
        As for :func:`render_commands`.
    memory_budget : int, optional
        None passes what the merged array needs: 28 bytes per command
        (a cube counting 12) plus 8 per pixel.

    Returns
    -------
    numpy.ndarray
        ``out``, or the new pixel array.

    Raises
    ------
    InvalidArgument
        An Operation or ``insert_at`` was refused, or more than 1,000,000
        commands in all.
    OverBudget, GpuFailure
    """
    operations_address, operation_count = records(operations, "operations", OPERATION, limit=UINT64_MAX)
    if commands is None:
        commands_address, command_count = None, 0
    else:
        commands_address, command_count = records(commands, "commands", DRAW_COMMAND, limit=UINT64_MAX)
    width, height, background, pixels, address = _render_target(width, height, background, out)
    if memory_budget is None:
        budget = render_budget(command_count + _expanded_count(operations), width, height)
    else:
        budget = u64(memory_budget, "memory_budget")
    result = _native().VelmoorGpu_RenderOperations(
        operations_address,
        u32(operation_count, "operation count"),
        commands_address,
        u32(command_count, "command count"),
        width,
        height,
        background,
        address,
        budget,
    )
    if result:
        raise_for(result, "VelmoorGpu_RenderOperations")
    return pixels


def score_tags(
    masks: npt.NDArray[np.uint64],
    query: int,
    out: Optional[npt.NDArray[np.uint32]] = None,
    memory_budget: Optional[int] = None,
) -> npt.NDArray[np.uint32]:
    """Score each mask against ``query``: the population count of ``mask & query``, on the GPU.

    Parameters
    ----------
    masks : numpy.ndarray
        One-dimensional C-contiguous ``uint64`` array (not empty).
    query : int
        The query mask (not 0).
    out : numpy.ndarray, optional
        A ``uint32`` array as long as ``masks``; a new one when None.
    memory_budget : int, optional
        None passes 16 bytes per mask, what the call's buffers take.

    Returns
    -------
    numpy.ndarray
        The ``uint32`` scores, in mask order.

    Raises
    ------
    InvalidArgument, NoAdapter, OverBudget, GpuFailure
    """
    masks_address, count = records(masks, "masks", UINT64, limit=UINT64_MAX)
    if out is None:
        out = np.empty(count, dtype=np.uint32)
    scores_address = output(out, "out", UINT32, 1)
    if out.shape[0] != count:
        raise ValueError(f"out holds {out.shape[0]} scores, not one for each of the {count} masks")
    budget = 16 * count if memory_budget is None else u64(memory_budget, "memory_budget")
    result = _native().VelmoorGpu_ScoreTags(
        masks_address, u32(count, "mask count"), u64(query, "query"), scores_address, budget
    )
    if result:
        raise_for(result, "VelmoorGpu_ScoreTags")
    return out


def top_tags(
    path: PathLike, query: int, k: int, memory_budget: Optional[int] = None
) -> tuple[npt.NDArray[np.uint32], npt.NDArray[np.uint32]]:
    """The up to ``k`` records of a tag index file that share the most tags with ``query``.

    Records scoring 0 are never returned; equal scores come in record order.

    Parameters
    ----------
    path : str or os.PathLike
        The tag index file.
    query : int
        The query mask (not 0).
    k : int
        Most records to return (1..2**32 - 1); two ``uint32`` arrays of ``k``
        entries are allocated for the call.
    memory_budget : int, optional
        None passes 16 bytes per record of the file.

    Returns
    -------
    (numpy.ndarray, numpy.ndarray)
        Record indices and their scores, best first, both ``uint32``.

    Raises
    ------
    InvalidArgument, NoAdapter, OverBudget, GpuFailure, FileInvalid
    """
    path_units = utf16_path(path)
    query, k = u64(query, "query"), u32(k, "k")
    if memory_budget is not None:
        budget = u64(memory_budget, "memory_budget")
    else:
        try:
            budget = 16 * index_info(path).record_count
        except FileInvalid:
            # The library reads the file itself and gives its own verdict on it.
            budget = UINT64_MAX
    indices = np.empty(k, dtype=np.uint32)
    scores = np.empty(k, dtype=np.uint32)
    count = ctypes.c_uint32(0)
    result = _native().VelmoorGpu_TopTags(
        path_units,
        query,
        k,
        output(indices, "indices", UINT32, 1),
        output(scores, "scores", UINT32, 1),
        ctypes.byref(count),
        budget,
    )
    if result:
        raise_for(result, "VelmoorGpu_TopTags")
    n = count.value
    if n == k:
        return indices, scores
    return indices[:n].copy(), scores[:n].copy()


def trim() -> None:
    """Release the render context's GPU objects and this thread's command storage.

    Raises
    ------
    GpuFailure
        If an error escaped the release.
    """
    result = _native().VelmoorGpu_TrimRenderContext()
    if result:
        raise_for(result, "VelmoorGpu_TrimRenderContext")
