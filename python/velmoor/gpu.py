"""GPU drawing and tag scoring through VelmoorGpu.

The library is loaded on the first call here, not when :mod:`velmoor` is
imported, so a machine without a GPU driver can still draw on the CPU; a
call that cannot load it raises ImportError, saying where it looked.
``memory_budget=None`` passes exactly the GPU buffer bytes the call needs;
an int is handed to the export as it is, and a smaller one than the call
needs raises :class:`~velmoor.OverBudget`. Sizes, counts, ``k`` and
``query`` are checked before the export runs, and a refusal raises
:class:`~velmoor.InvalidArgument` naming the argument (or the Operation
and its field).
"""

from __future__ import annotations

import ctypes
import os
from typing import Any, NamedTuple, Optional, Sequence, Union

import numpy as np
import numpy.typing as npt

from . import _lib
from ._arrays import (
    UINT32,
    UINT64,
    UINT32_MAX,
    Color,
    check_dimensions,
    color,
    integer,
    nonzero_query,
    output,
    positive_k,
    records,
    u64,
)
from .errors import file_invalid, raise_for, refuse
from .records import DRAW_COMMAND, OPERATION, OperationKind, as_records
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
MAX_COMMANDS = 1_000_000
MAX_OPERATIONS = 1024
MAX_SCENE_ITEMS = 10_000
MAX_CUBES = 256
MAX_FRAME = 1_000_000  # an Operation's frame lies in -1,000,000..1,000,000
ADAPTER_NAME_CAPACITY = 128  # code units of an adapter description, terminator included
_CUBE_LINES = 12  # line commands per cube of a cube-field Operation


class Adapter(NamedTuple):
    """The GPU adapter the library would use."""

    name: str
    dedicated_video_memory: int


def _native() -> Any:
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


def _render_target(
    width: Any, height: Any, background: Any, out: Optional[npt.NDArray[np.uint32]]
) -> tuple[int, int, int, npt.NDArray[np.uint32], Any]:
    """The checked (width, height, background), the pixel array and its address."""
    width, height = integer(width, "width"), integer(height, "height")
    if not (1 <= width <= MAX_DIMENSION and 1 <= height <= MAX_DIMENSION):
        check_dimensions(width, height, "the surface")
    background = color(background, "background")
    if out is None:
        out = np.empty((height, width), dtype=np.uint32)
    address, real = output(out, "out", UINT32, 2)
    if real.shape != (height, width):
        raise refuse(f"out has shape {real.shape}, not (height, width) = ({height}, {width})")
    return width, height, background, out, address


Commands = Union[npt.NDArray[np.void], Sequence[Any]]


def render_commands(
    commands: Commands,
    width: int,
    height: int,
    background: Color,
    out: Optional[npt.NDArray[np.uint32]] = None,
    memory_budget: Optional[int] = None,
) -> npt.NDArray[np.uint32]:
    """Clear to ``background`` and draw ``commands`` (1..1,000,000) on the GPU.

    Parameters
    ----------
    commands : numpy.ndarray or list
        A one-dimensional :data:`velmoor.DRAW_COMMAND` array, or a list of
        records from :func:`velmoor.rect` and the like.
    width, height : int
        The surface, 1..16384 each.
    background : int or (r, g, b)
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

    Notes
    -----
    The GPU draws the same records as :func:`velmoor.raster.render_commands`
    and agrees with it pixel for pixel on rectangles, on discs of odd
    diameter, on lines that are axis-parallel or at exactly 45 degrees, and
    on the thickness stamp. It differs as follows:

    - A disc of even diameter d is clipped to its bounding square: its
      centre row is d pixels wide, not d + 1.
    - A slanted line (not at 45 degrees) puts its point i of
      steps = max(|dx|, |dy|) at (x1 + dx * i // steps, y1 + dy * i // steps),
      dividing toward zero, instead of walking Bresenham's points:
      (0, 0) to (3, 1) gives (0, 0), (1, 0), (2, 0), (3, 1) here and
      (0, 0), (1, 0), (2, 1), (3, 1) on the CPU.
    - A line of length 0 is a single pixel, whatever its thickness.
    - Command colours are written as they are, top byte included; only the
      background is masked to 0xFFFFFF.
    - Each command runs on its own GPU thread, so where commands overlap
      the colour a pixel ends with is not defined (on the CPU the later
      command wins).
    - A command of unsupported kind draws nothing and the others are drawn
      (on the CPU it stops the list with an error).
    - The surface is always cleared to ``background`` first, and an empty
      command list is refused.
    """
    commands = as_records(commands, DRAW_COMMAND, "commands")
    commands_address, count, _ = records(commands, "commands", DRAW_COMMAND, limit=MAX_COMMANDS, what="commands")
    if count == 0:
        raise refuse("commands is empty; the GPU renders 1..1,000,000 commands")
    width, height, background, pixels, address = _render_target(width, height, background, out)
    budget = render_budget(count, width, height) if memory_budget is None else u64(memory_budget, "memory_budget")
    result = _native().VelmoorGpu_RenderCommands(commands_address, count, width, height, background, address, budget)
    if result:
        raise_for(result, "VelmoorGpu_RenderCommands")
    return pixels


def _expanded_count(operations: npt.NDArray[np.void]) -> int:
    """Draw commands the Operations expand into: their counts, twelve per cube."""
    counts = np.maximum(operations["count"], 0).astype(np.int64)
    lines = np.where(operations["kind"] == OperationKind.CUBE_FIELD, _CUBE_LINES, 1)
    return int((counts * lines).sum())


def _check_operations(operations: npt.NDArray[np.void], command_count: int, has_commands: bool) -> int:
    """The commands the Operations make with the caller's, after refusing any
    Operation the library would refuse, naming it and its field."""
    total = command_count + _expanded_count(operations)
    if total > MAX_COMMANDS:
        raise refuse(f"the operations and commands make {total:,} commands; a render takes at most {MAX_COMMANDS:,}")
    kinds, counts, frames, inserts = (operations[field] for field in ("kind", "count", "frame", "insert_at"))
    consumed = 0
    for i in range(operations.shape[0]):
        kind, count, frame, at = int(kinds[i]), int(counts[i]), int(frames[i]), int(inserts[i])
        if at < consumed or at > command_count:
            low = consumed
            raise refuse(f"operations[{i}].insert_at is {at}; it must lie in {low}..{command_count} (never decreasing)")
        if has_commands:
            consumed = at
        if not 0 <= count <= MAX_SCENE_ITEMS:
            raise refuse(f"operations[{i}].count is {count}; it must lie in 0..{MAX_SCENE_ITEMS:,}")
        if not -MAX_FRAME <= frame <= MAX_FRAME:
            raise refuse(f"operations[{i}].frame is {frame}; it must lie in -{MAX_FRAME:,}..{MAX_FRAME:,}")
        if kind not in OperationKind._value2member_map_:
            raise refuse(f"operations[{i}].kind is {kind}, not one of 1..5 (velmoor.OperationKind)")
        if kind == OperationKind.CUBE_FIELD and count > MAX_CUBES:
            raise refuse(f"operations[{i}].count is {count}; a cube field has at most {MAX_CUBES} cubes")
    if total == 0:
        raise refuse("the operations and commands make no command to render")
    return total


def render_operations(
    operations: Union[npt.NDArray[np.void], Sequence[Any]],
    commands: Optional[Commands],
    width: int,
    height: int,
    background: Color,
    out: Optional[npt.NDArray[np.uint32]] = None,
    memory_budget: Optional[int] = None,
) -> npt.NDArray[np.uint32]:
    """Expand ``operations`` (1..1024) into Draw commands, merge them with
    ``commands`` by each Operation's ``insert_at``, and render on the GPU.

    Parameters
    ----------
    operations : numpy.ndarray or list
        A one-dimensional :data:`velmoor.OPERATION` array, or a list of
        records from :func:`velmoor.operation`.
    commands : numpy.ndarray, list or None
        The caller's own Draw commands, or None for none.
    width, height, background, out
        As for :func:`render_commands`, whose notes on the GPU's pixels hold here too.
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
        An Operation's ``kind``, ``count``, ``frame`` or ``insert_at`` is out
        of range (the message names the Operation and the field), there are
        no Operations or more than 1024, or more than 1,000,000 commands in all.
    OverBudget, GpuFailure
    """
    operations = as_records(operations, OPERATION, "operations")
    operations_address, operation_count, real_operations = records(
        operations, "operations", OPERATION, limit=MAX_OPERATIONS, what="Operations"
    )
    if operation_count == 0:
        raise refuse(f"operations is empty; a render takes 1..{MAX_OPERATIONS} Operations")
    if commands is None:
        commands_address, command_count = None, 0
    else:
        commands = as_records(commands, DRAW_COMMAND, "commands")
        commands_address, command_count, _ = records(
            commands, "commands", DRAW_COMMAND, limit=MAX_COMMANDS, what="commands"
        )
    total = _check_operations(real_operations, command_count, commands is not None)
    width, height, background, pixels, address = _render_target(width, height, background, out)
    budget = render_budget(total, width, height) if memory_budget is None else u64(memory_budget, "memory_budget")
    result = _native().VelmoorGpu_RenderOperations(
        operations_address,
        operation_count,
        commands_address,
        command_count,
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
        One-dimensional C-contiguous ``uint64`` array, 1..2**32 - 1 long.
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
    masks_address, count, _ = records(masks, "masks", UINT64, limit=UINT32_MAX, what="masks")
    if count == 0:
        raise refuse("masks is empty")
    query = nonzero_query(query)
    if out is None:
        out = np.empty(count, dtype=np.uint32)
    scores_address, real_out = output(out, "out", UINT32, 1)
    if real_out.shape[0] != count:
        raise refuse(f"out holds {real_out.shape[0]} scores, not one for each of the {count} masks")
    budget = 16 * count if memory_budget is None else u64(memory_budget, "memory_budget")
    result = _native().VelmoorGpu_ScoreTags(masks_address, count, query, scores_address, budget)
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
        Most records to return (1..2**32 - 1); two ``uint32`` arrays of
        min(``k``, record count) entries are allocated for the call.
    memory_budget : int, optional
        None passes 16 bytes per record of the file.

    Returns
    -------
    (numpy.ndarray, numpy.ndarray)
        Record indices and their scores, best first, both ``uint32``.

    Raises
    ------
    InvalidArgument, NoAdapter, OverBudget, GpuFailure
    FileInvalid
        The file is not a regular file, cannot be read or fails its checks
        (the message names it); :class:`~velmoor.FileMissing`, also a
        :class:`FileNotFoundError`, when it does not exist.
    """
    path_units = utf16_path(path)
    query, k = nonzero_query(query), positive_k(k)
    # The header check here names the file and the fault; the library reads
    # the file again itself, and refuses it if it changed meanwhile.
    record_count = index_info(path).record_count
    budget = 16 * record_count if memory_budget is None else u64(memory_budget, "memory_budget")
    room = min(k, record_count)
    indices = np.empty(room, dtype=np.uint32)
    scores = np.empty(room, dtype=np.uint32)
    count = ctypes.c_uint32(0)
    result = _native().VelmoorGpu_TopTags(
        path_units,
        query,
        room,
        output(indices, "indices", UINT32, 1)[0],
        output(scores, "scores", UINT32, 1)[0],
        ctypes.byref(count),
        budget,
    )
    if result == 5:
        raise file_invalid(
            os.fsdecode(os.fspath(path)), "was refused by the library's reader: it changed, or cannot be read"
        )
    if result:
        raise_for(result, "VelmoorGpu_TopTags")
    n = count.value
    if n == room:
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
