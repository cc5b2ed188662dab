"""Top-k search over many tag index files on the processor's cores."""

from __future__ import annotations

import ctypes
import os
from collections.abc import Iterable, Sequence
from typing import Optional, Union

import numpy as np
import numpy.typing as npt

from .. import _lib
from .._arrays import integer, nonzero_query, positive_k
from ..errors import file_invalid, raise_for, refuse
from . import index_info, utf16_path  # defined before the package imports this module

HIT = np.dtype([("file", "<u4"), ("index", "<u4"), ("score", "<u4")])
"""numpy dtype of one search hit: the file's position in ``paths``, the
record's index in that file and its score (the 12-byte C record)."""

MAX_FILES = 2**32 - 1

PathLike = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]
Hits = npt.NDArray[np.void]


def as_path_list(paths: Union[PathLike, Iterable[PathLike]]) -> list[PathLike]:
    """``paths`` as a list; a single path is a list of one."""
    if isinstance(paths, (str, bytes, os.PathLike)):
        return [paths]
    listed = list(paths)
    for i, path in enumerate(listed):
        if not isinstance(path, (str, bytes, os.PathLike)):
            raise TypeError(f"paths[{i}] must be a path, not {type(path).__name__}")
    return listed


def empty_hits() -> Hits:
    """A search's answer with no hit."""
    return np.empty(0, dtype=HIT)


def search_files(paths: Sequence[PathLike], query: int, k: int, threads: int, file_offset: int = 0) -> Hits:
    """The export's answer for ``paths``, with file numbers moved by ``file_offset``.

    The checks are the caller's; the room for hits is min(k, the records
    in all files), read from the headers first, which also names a file
    that is missing or broken before the library looks at it.
    """
    records = 0
    for path in paths:
        records += index_info(path).record_count
    room = min(k, records)
    units = [ctypes.create_string_buffer(utf16_path(path)) for path in paths]
    pointers = (ctypes.c_void_p * len(units))(*(ctypes.addressof(buffer) for buffer in units))
    hits = np.empty(room, dtype=HIT)
    hit_count, failed_file = ctypes.c_uint32(0), ctypes.c_uint32(0)
    result = _lib.export(_lib.GPU, "VelmoorGpu_SearchTagFiles")(
        pointers,
        len(units),
        query,
        room,
        threads,
        hits.ctypes.data,
        ctypes.byref(hit_count),
        ctypes.byref(failed_file),
    )
    if result == 5:
        failed = failed_file.value
        name = os.fsdecode(os.fspath(paths[failed])) if failed < len(paths) else "?"
        raise file_invalid(name, "cannot be read, fails its checks or changed during the search")
    if result:
        raise_for(result, "VelmoorGpu_SearchTagFiles")
    found = hits[: hit_count.value]
    if file_offset:
        found["file"] += np.uint32(file_offset)
    return found.copy() if found.shape[0] < room else found


def checked_threads(threads: Optional[int]) -> int:
    """``threads`` as the export takes it: None or 0 for one per core."""
    if threads is None:
        return 0
    count = integer(threads, "threads")
    if not 0 <= count <= 2**32 - 1:
        raise refuse(f"threads is {count}; it must lie in 0..{2**32 - 1} (0: one per core)")
    return count


def search(paths: Union[PathLike, Iterable[PathLike]], query: int, k: int, threads: Optional[int] = None) -> Hits:
    """The ``k`` best records of tag index files for ``query``, on the processor.

    Records scoring 0 are never returned. The hits come best first; equal
    scores by file, then by record index.

    Parameters
    ----------
    paths : path or sequence of paths
        The tag index files; ``file`` in a hit is a position in this list
        (a path may come more than once).
    query : int
        The query mask (not 0).
    k : int
        Most hits to return, 1..2**32 - 1.
    threads : int, optional
        Threads to search with; None (or 0) is one per core.

    Returns
    -------
    numpy.ndarray
        A structured array of dtype :data:`HIT`, fields ``file``, ``index``
        and ``score`` (all ``uint32``), at most ``k`` long.

    Raises
    ------
    InvalidArgument
        No paths, ``query`` 0 or ``k`` out of range.
    FileMissing
        A file does not exist (a :class:`FileNotFoundError` naming it).
    FileInvalid
        A file cannot be read, is not a regular file, fails its checks or
        changed during the search; the message names it.
    """
    listed = as_path_list(paths)
    if not listed:
        raise refuse("paths is empty; a search needs at least one file")
    if len(listed) > MAX_FILES:
        raise refuse(f"paths holds {len(listed):,} files; a search takes at most {MAX_FILES:,}")
    return search_files(listed, nonzero_query(query), positive_k(k), checked_threads(threads))


def merge(parts: Iterable[Hits], k: int) -> Hits:
    """The ``k`` best hits of several answers over different files, in the
    order one search over all of them gives: score down, then file, then index."""
    joined = np.concatenate([np.asarray(part, dtype=HIT) for part in parts] or [empty_hits()])
    if joined.shape[0] > 1:
        order = np.lexsort((joined["index"], joined["file"], -joined["score"].astype(np.int64)))
        joined = joined[order[:k]]
    return np.ascontiguousarray(joined[:k])
