"""Tag search timings: velmoor.tags.search against the bare export, and
velmoor.tags.dask.search on local workers against one local thread.

    VELMOOR_LIBRARY_PATH=build/linux/bin PYTHONPATH=python \\
        /usr/bin/python3 python/bench/tag_search.py [FOLDER]

FOLDER (default: a velmoor-tag-bench folder in the temporary directory)
keeps the generated files between runs: one of 10,000,000 records (240 MB),
48 of 1,000,000 (1.15 GB) and one of 10,000.

1. One 10 M-record file, k = 10: the Python call against the export called
   through bare ctypes with the arguments already made (the export's own
   time plus about a microsecond of ctypes); goal: at most 1 ms more.
2. 48 files of 1 M records, k = 10: velmoor.tags.dask.search on a
   LocalCluster of 4 single-threaded worker processes against
   velmoor.tags.search with threads=1 in this process; goal: at least 3
   times faster.
3. One 10,000-record file through Dask against the same search locally:
   the per-query overhead of the cluster.
"""

from __future__ import annotations

import ctypes
import logging
import os
import sys
import tempfile
import time
from pathlib import Path

import numpy as np

import velmoor
from velmoor import _lib, tags

QUERY, K = 0x00F0_0F00_F00F_0FF0, 10


def index_file(path: Path, records: int, seed: int) -> Path:
    if not path.exists() or tags.index_info(path).record_count != records:
        rng = np.random.default_rng(seed)
        tags.write_index(path, rng.integers(0, 2**64, size=records, dtype=np.uint64))
    return path


def best_seconds(call, rounds: int) -> float:
    best = float("inf")
    for _ in range(rounds):
        began = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - began)
    return best


def bare_search(path: Path):
    units = ctypes.create_string_buffer(tags.utf16_path(path))
    pointers = (ctypes.c_void_p * 1)(ctypes.addressof(units))
    hits = np.empty(K, dtype=tags.HIT)
    count, failed = ctypes.c_uint32(), ctypes.c_uint32()
    export = _lib.export(_lib.GPU, "VelmoorGpu_SearchTagFiles")
    address, count_ref, failed_ref = hits.ctypes.data, ctypes.byref(count), ctypes.byref(failed)

    def call() -> None:
        # units holds the path the pointer array points into: keep it alive.
        if export(pointers, 1, QUERY, K, 0, address, count_ref, failed_ref) or not units:
            raise SystemExit("the export failed")

    return call


def main() -> None:
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(tempfile.gettempdir()) / "velmoor-tag-bench")
    folder.mkdir(parents=True, exist_ok=True)
    print(f"cores: {os.cpu_count()}; files in {folder}")

    big = index_file(folder / "10m.vmgi", 10_000_000, 1)
    bare = bare_search(big)
    python_call = lambda: tags.search(big, QUERY, K)  # noqa: E731
    python_call(), bare()  # page cache and threads warm
    python_best, bare_best = float("inf"), float("inf")
    for _ in range(15):  # interleaved
        python_best = min(python_best, best_seconds(python_call, 1))
        bare_best = min(bare_best, best_seconds(bare, 1))
    print(
        f"1. one 10 M-record file, k {K}, threads one per core: tags.search {python_best * 1e3:.3f} ms,"
        f" bare export {bare_best * 1e3:.3f} ms, overhead {(python_best - bare_best) * 1e3:.3f} ms (goal <= 1 ms)"
    )

    from distributed import Client, LocalCluster

    import velmoor.tags.dask as vdask

    shards = [index_file(folder / f"1m-{i:02d}.vmgi", 1_000_000, 100 + i) for i in range(48)]
    small = index_file(folder / "10k.vmgi", 10_000, 7)
    os.environ["PYTHONPATH"] = os.pathsep.join(
        filter(None, [str(Path(velmoor.__file__).parents[1]), os.environ.get("PYTHONPATH")])
    )
    with LocalCluster(
        n_workers=4,
        threads_per_worker=1,
        processes=True,
        host="127.0.0.1",
        dashboard_address=None,
        silence_logs=logging.ERROR,
    ) as cluster, Client(cluster) as client:
        expected = tags.search(shards, QUERY, K)
        assert vdask.search(client, shards, QUERY, K).tobytes() == expected.tobytes()
        one_thread = on_dask = spaced = one_per_task = float("inf")
        for _ in range(9):  # interleaved, so all of them see the same machine
            one_thread = min(one_thread, best_seconds(lambda: tags.search(shards, QUERY, K, threads=1), 1))
            on_dask = min(on_dask, best_seconds(lambda: vdask.search(client, shards, QUERY, K), 1))
            # A query that comes after the client has been idle a moment: the
            # previous query's release messages no longer hold back its tasks
            # in the client's send batching (10 ms in this Dask).
            time.sleep(0.05)
            spaced = min(spaced, best_seconds(lambda: vdask.search(client, shards, QUERY, K), 1))
            one_per_task = min(
                one_per_task, best_seconds(lambda: vdask.search(client, shards, QUERY, K, files_per_task=1), 1)
            )
        vdask.search(client, small, QUERY, K)
        small_dask = best_seconds(lambda: vdask.search(client, small, QUERY, K), 20)
    small_local = best_seconds(lambda: tags.search(small, QUERY, K), 20)
    print(
        f"2. 48 files of 1 M records, k {K}: one local thread {one_thread * 1e3:.1f} ms, Dask on 4 single-threaded"
        f" workers {on_dask * 1e3:.1f} ms back to back, {spaced * 1e3:.1f} ms after a pause:"
        f" {one_thread / on_dask:.2f} and {one_thread / spaced:.2f} times faster (goal >= 3);"
        f" with one file per task {one_per_task * 1e3:.1f} ms"
    )
    print(
        f"3. one 10,000-record file: Dask {small_dask * 1e3:.2f} ms, local {small_local * 1e3:.3f} ms,"
        f" overhead per query {(small_dask - small_local) * 1e3:.2f} ms"
    )


if __name__ == "__main__":
    main()
