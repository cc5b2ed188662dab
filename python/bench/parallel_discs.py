"""Two threads drawing at once against one: the exports run without the GIL.

Each call draws 4,000 discs of diameter 25 on its own 256 x 256 surface, a
compute-bound load (a square root per disc row, the surface in cache). The
figure is the two-thread throughput over the one-thread throughput; 2.0 is
perfect scaling. Nothing is pinned.

Usage: VELMOOR_LIBRARY_PATH=build/linux/bin /usr/bin/python3 python/bench/parallel_discs.py
"""

from __future__ import annotations

import os
import threading
import time

import numpy as np

import velmoor

CALLS_PER_THREAD, ROUNDS = 400, 5


def disc_commands(seed: int) -> np.ndarray:
    rng = np.random.default_rng(seed)
    discs = np.zeros(4000, dtype=velmoor.DRAW_COMMAND)
    discs["kind"] = velmoor.DrawKind.DISC
    discs["x1"], discs["y1"] = rng.integers(-12, 244, size=(2, 4000))
    discs["x2"] = 25
    discs["color"] = rng.integers(0, 2**24, size=4000)
    return discs


def draw_loop(pixels: np.ndarray, commands: np.ndarray, start: threading.Barrier) -> None:
    start.wait()
    for _ in range(CALLS_PER_THREAD):
        velmoor.raster.render_commands(pixels, commands)


def calls_per_second(threads: int) -> float:
    surfaces = [velmoor.raster.new_surface(256, 256) for _ in range(threads)]
    commands = [disc_commands(seed) for seed in range(threads)]
    start = threading.Barrier(threads + 1)
    workers = [threading.Thread(target=draw_loop, args=(surfaces[i], commands[i], start)) for i in range(threads)]
    for worker in workers:
        worker.start()
    start.wait()
    began = time.perf_counter()
    for worker in workers:
        worker.join()
    return threads * CALLS_PER_THREAD / (time.perf_counter() - began)


def main() -> None:
    for _ in range(2):  # warm caches and the allocator
        calls_per_second(1)
    one = max(calls_per_second(1) for _ in range(ROUNDS))
    two = max(calls_per_second(2) for _ in range(ROUNDS))
    print(f"cores: {os.cpu_count()}, 4,000 discs of diameter 25 per call on 256 x 256, best of {ROUNDS} rounds")
    print(f"one thread:  {one:8.1f} calls/s ({1e3 / one:.3f} ms per call)")
    print(f"two threads: {two:8.1f} calls/s")
    print(f"two / one:   {two / one:8.2f} (goal >= 1.7)")


if __name__ == "__main__":
    main()
