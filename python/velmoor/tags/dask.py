"""Tag search over many files on a Dask cluster (Debian's ``python3-distributed``).

:func:`search` splits the files into groups, searches each group in a task
on the workers (one processor thread per task: a worker runs as many tasks
at once as it has threads), and merges the groups' answers in a tree of
merges: merge tasks on the cluster, eight answers each, and the last merge
in the calling process. The answer is byte for byte the one :func:`velmoor.tags.search`
gives on the same files.

The workers open the files themselves: every file must be readable on
every worker under the same path (a shared or replicated file system), and
each worker must be able to import velmoor and load VelmoorGpu (install the
wheel there, or set ``PYTHONPATH`` and ``VELMOOR_LIBRARY_PATH`` in the
workers' environment).

Failures:

- A file that is missing on the worker that searches it, or that fails its
  checks there, or changes while it is read, raises the same error as
  locally (:class:`~velmoor.FileMissing`, :class:`~velmoor.FileInvalid`),
  naming the file. Copies of a file on different machines are not compared
  with each other: keep replicas identical.
- Every call makes tasks of its own (never answers cached from an earlier
  call), and an answer comes only from tasks that returned: when a worker
  dies, Dask runs its tasks again on the others and the answer is still
  whole; when it cannot (the tasks were lost on too many workers, Dask's
  ``distributed.scheduler.allowed-failures``), the call raises
  ``distributed.scheduler.KilledWorker``. It never returns part of an answer.
"""

from __future__ import annotations

import math
import time
import weakref
from collections.abc import Iterable
from typing import Any, Optional, Union

import numpy as np

from .._arrays import integer, nonzero_query, positive_k
from ..errors import refuse
from ._search import MAX_FILES, Hits, PathLike, as_path_list, merge, search_files

__all__ = ["search"]

MERGE_FAN_IN = 8  # answers one merge task joins
# Default groups per worker thread: one. A task costs the scheduler a round
# trip of some milliseconds, about what a thread takes to scan one file of a
# million records, so fewer, larger tasks win unless the files differ widely
# in size (then pass a smaller files_per_task).
TASKS_PER_THREAD = 1
# How long a client's count of worker threads is reused. The count only
# shapes the split, never the answer; asking the scheduler for it before
# every query costs a round trip that, in a loop of queries, also makes the
# query's own tasks wait out the client's send batching (some 10 ms).
THREAD_COUNT_SECONDS = 2.0
_thread_counts: "weakref.WeakKeyDictionary[Any, tuple[float, int]]" = weakref.WeakKeyDictionary()


def _search_group(paths: list[PathLike], first_file: int, *, query: int, k: int) -> Hits:
    # One task: its files' own top k, numbered by their place in the whole list.
    return search_files(paths, query, k, threads=1, file_offset=first_file)


def _merge_answers(answers: list[Hits], k: int) -> Hits:
    return merge(answers, k)


def worker_threads(client: Any) -> int:
    """The cluster's worker threads, asked of the scheduler at most every few seconds."""
    now = time.monotonic()
    known = _thread_counts.get(client)
    if known is not None and now - known[0] < THREAD_COUNT_SECONDS:
        return known[1]
    threads = sum(client.nthreads().values()) or 1
    _thread_counts[client] = (now, threads)
    return threads


def default_files_per_task(client: Any, file_count: int) -> int:
    """Files per task when the caller names none: one task per worker thread."""
    return max(1, math.ceil(file_count / (TASKS_PER_THREAD * worker_threads(client))))


def search(
    client: Any,
    paths: Union[PathLike, Iterable[PathLike]],
    query: int,
    k: int,
    *,
    files_per_task: Optional[int] = None,
) -> Hits:
    """The ``k`` best records of tag index files for ``query``, searched on a Dask cluster.

    Parameters
    ----------
    client : distributed.Client
        The cluster to run on.
    paths : path or sequence of paths
        The tag index files, as every worker sees them; ``file`` in a hit
        is a position in this list.
    query : int
        The query mask (not 0).
    k : int
        Most hits to return, 1..2**32 - 1.
    files_per_task : int, optional
        Files one task searches; None makes one task per worker thread
        (the files shared out evenly by count).

    Returns
    -------
    numpy.ndarray
        A structured array of dtype :data:`velmoor.tags.HIT` (``file``,
        ``index``, ``score``), best first, ties by file then index: the
        answer of :func:`velmoor.tags.search` for the same files.

    Raises
    ------
    InvalidArgument
        No paths, ``query`` 0, ``k`` or ``files_per_task`` out of range.
    FileMissing, FileInvalid
        A file is missing on a worker, fails its checks there or changed
        while it was read; the message names it.
    distributed.scheduler.KilledWorker
        Workers died running the same task too often for Dask to retry it.
    """
    listed = as_path_list(paths)
    if not listed:
        raise refuse("paths is empty; a search needs at least one file")
    if len(listed) > MAX_FILES:
        raise refuse(f"paths holds {len(listed):,} files; a search takes at most {MAX_FILES:,}")
    query, k = nonzero_query(query), positive_k(k)
    if files_per_task is None:
        group = default_files_per_task(client, len(listed))
    else:
        group = integer(files_per_task, "files_per_task")
        if group < 1:
            raise refuse(f"files_per_task is {group}; a task searches at least one file")
    # pure=False: fresh tasks for every call, so no answer of an earlier call
    # (from files that may have changed since) is reused. One map per level:
    # the scheduler gets each level's tasks in one message.
    starts = range(0, len(listed), group)
    futures = client.map(
        _search_group, [listed[start : start + group] for start in starts], list(starts), query=query, k=k, pure=False
    )
    made = list(futures)
    try:
        # Merge tasks join the answers eight at a time until few are left;
        # the last merge runs here, on the answers fetched in one gather.
        while len(futures) > MERGE_FAN_IN:
            groups = [futures[i : i + MERGE_FAN_IN] for i in range(0, len(futures), MERGE_FAN_IN)]
            futures = client.map(_merge_answers, groups, k=k, pure=False)
            made += futures
        answer = merge(client.gather(futures), k)
    except BaseException:
        client.cancel(made)
        raise
    return np.ascontiguousarray(answer)
