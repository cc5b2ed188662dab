"""Binding overhead per call: each wrapper against the bare ctypes call of
its export on the same arguments, on a 1 x 1 surface so the C work is tiny.

Usage: VELMOOR_LIBRARY_PATH=build/linux/bin /usr/bin/python3 python/bench/call_overhead.py
"""

from __future__ import annotations

import os
import timeit


import velmoor
from velmoor import _lib

ROUNDS, CALLS = 7, 100_000


def best_ns(call) -> float:
    return min(timeit.repeat(call, number=CALLS, repeat=ROUNDS)) / CALLS * 1e9


def main() -> None:
    native = _lib.RASTER.functions()
    pixels = velmoor.raster.new_surface(1, 1)
    one_listed = [velmoor.rect(0, 0, 1, 1, 0x123456)]
    one_rect = velmoor.commands(one_listed)
    address, commands_address = pixels.ctypes.data, one_rect.ctypes.data
    cases = [
        (
            "clear",
            lambda: velmoor.raster.clear(pixels, 0x123456),
            lambda: native.VelmoorRaster_Clear(address, 1, 1, 0x123456),
        ),
        (
            "render_commands, 1 rect",
            lambda: velmoor.raster.render_commands(pixels, one_rect),
            lambda: native.VelmoorRaster_RenderCommands(address, 1, 1, commands_address, 1, 0, 0),
        ),
        (
            "render_commands, a list of 1 record",
            lambda: velmoor.raster.render_commands(pixels, one_listed),
            lambda: native.VelmoorRaster_RenderCommands(address, 1, 1, commands_address, 1, 0, 0),
        ),
        (
            "render_commands, 1 rect, background",
            lambda: velmoor.raster.render_commands(pixels, one_rect, background=0),
            lambda: native.VelmoorRaster_RenderCommands(address, 1, 1, commands_address, 1, 0, 1),
        ),
        (
            "starfield, 0 stars",
            lambda: velmoor.raster.starfield(pixels, 0, 7, 0xFFFFFF),
            lambda: native.VelmoorRaster_Starfield(address, 1, 1, 0, 7, 0xFFFFFF, 0, 0),
        ),
        (
            "particles, 0 particles, background",
            lambda: velmoor.raster.particles(pixels, 0, 7, 0xFF, 0xFF00, background=0),
            lambda: native.VelmoorRaster_Particles(address, 1, 1, 0, 7, 0xFF, 0xFF00, 0, 1),
        ),
    ]
    print(f"{'call':40s} {'wrapper':>9s} {'bare':>9s} {'overhead':>9s}")
    for name, wrapped, bare in cases:
        w, b = best_ns(wrapped), best_ns(bare)
        print(f"{name:40s} {w:7.0f}ns {b:7.0f}ns {w - b:7.0f}ns")
    print(
        f"cores: {os.cpu_count()}; best of {ROUNDS} rounds of {CALLS:,} calls; goal: at most 1,500 ns over the bare call"
    )


if __name__ == "__main__":
    main()
