"""render_commands of 100,000 rectangles (8 x 8, random but fixed positions,
no clear) on 1920 x 1080: the wrapper, the bare ctypes call, the C benchmark
of the same workload (raster_bench's BM_Rects/100000/8/8, run from the
library folder when it is there), and building the command array from numpy
arrays with velmoor.rects and drawing it, against the draw alone (goal: at
most 1.5 times), and the same 100,000 records through velmoor.rect and a list.

Usage: VELMOOR_LIBRARY_PATH=build/linux/bin /usr/bin/python3 python/bench/render_throughput.py
"""

from __future__ import annotations

import json
import os
import subprocess
import timeit
from pathlib import Path

import numpy as np

import velmoor
from velmoor import _lib

ROUNDS, CALLS = 7, 40


def positions(count: int = 100_000) -> tuple[np.ndarray, np.ndarray]:
    rng = np.random.default_rng(12345)
    return (
        rng.integers(0, 1920 - 8, size=count, endpoint=True),
        rng.integers(0, 1080 - 8, size=count, endpoint=True),
    )


def rectangles(count: int = 100_000) -> np.ndarray:
    x, y = positions(count)
    commands = np.zeros(count, dtype=velmoor.DRAW_COMMAND)
    commands["kind"] = velmoor.DrawKind.RECT
    commands["x1"], commands["y1"] = x, y
    commands["x2"] = commands["y2"] = 8
    commands["color"] = 0x00123456
    return commands


def c_benchmark_ms() -> float | None:
    program = Path(velmoor.raster.library_path).resolve().parent / "raster_bench"
    if not program.is_file():
        return None
    ran = subprocess.run(
        [
            str(program),
            "--benchmark_filter=BM_Rects/100000/8/8",
            "--benchmark_format=json",
            "--benchmark_repetitions=3",
        ],
        capture_output=True,
        text=True,
        check=True,
    )
    runs = [b for b in json.loads(ran.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
    return min(b["real_time"] for b in runs) / 1e3  # microseconds to milliseconds


def main() -> None:
    pixels = velmoor.raster.new_surface(1920, 1080)
    commands = rectangles()
    export = _lib.RASTER.functions().VelmoorRaster_RenderCommands
    address, commands_address, count = pixels.ctypes.data, commands.ctypes.data, len(commands)
    x, y = positions()
    colors = np.full(len(x), 0x00123456, dtype=np.int64)
    assert np.array_equal(velmoor.rects(x, y, 8, 8, colors), commands)

    cases = {
        "wrapped": lambda: velmoor.raster.render_commands(pixels, commands),
        "bare": lambda: export(address, 1920, 1080, commands_address, count, 0, 0),
        "built": lambda: velmoor.raster.render_commands(pixels, velmoor.rects(x, y, 8, 8, colors)),
    }
    best = dict.fromkeys(cases, float("inf"))
    for _ in range(ROUNDS):  # interleaved, so all see the same machine
        for name, call in cases.items():
            best[name] = min(best[name], timeit.timeit(call, number=CALLS))
    wrapped_best, bare_best, built_best = best["wrapped"], best["bare"], best["built"]
    pairs = list(zip(x.tolist(), y.tolist()))
    listed = timeit.repeat(
        lambda: velmoor.raster.render_commands(pixels, [velmoor.rect(a, b, 8, 8, 0x123456) for a, b in pairs]),
        number=1,
        repeat=3,
    )
    wrapped_ms, bare_ms = wrapped_best / CALLS * 1e3, bare_best / CALLS * 1e3
    built_ms, listed_ms = built_best / CALLS * 1e3, min(listed) * 1e3
    print(f"cores: {os.cpu_count()}; 100,000 rects 8 x 8 on 1920 x 1080, best of {ROUNDS} rounds of {CALLS} calls")
    print(f"velmoor.raster.render_commands: {wrapped_ms:7.3f} ms")
    print(f"bare ctypes call:               {bare_ms:7.3f} ms  (wrapper / bare {wrapped_ms / bare_ms:.3f})")
    print(f"velmoor.rects + render_commands: {built_ms:6.3f} ms  (/ draw alone {built_ms / bare_ms:.2f}, goal <= 1.5)")
    print(f"velmoor.rect list + render:     {listed_ms:7.1f} ms  (best of 3)")
    c_ms = c_benchmark_ms()
    if c_ms is None:
        print("C benchmark: no raster_bench beside the library (build the linux preset)")
    else:
        print(f"C benchmark (raster_bench):     {c_ms:7.3f} ms  (wrapper / C {wrapped_ms / c_ms:.3f}, goal <= 1.05)")


if __name__ == "__main__":
    main()
