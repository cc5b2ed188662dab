#!/usr/bin/python3
"""The pixel array shared with Pillow, pycairo and pygame, without copies.

    /usr/bin/python3 zero_copy.py [OUT_FOLDER]

A velmoor pixel array is (height, width) uint32 of 0x00RRGGBB: in memory the
bytes B, G, R, X of each pixel, rows packed. That is cairo's FORMAT_RGB24
and the 32-bit pixel format of a pygame Surface, so both draw into the very
same memory; Pillow reads it with its "BGRX" raw mode.
"""

import os
import sys
from pathlib import Path

import numpy as np

import velmoor

W, H = 240, 160
out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
out.mkdir(parents=True, exist_ok=True)


def pillow() -> None:
    from PIL import Image

    pixels = velmoor.raster.new_surface(W, H)
    velmoor.raster.rect_field(pixels, 400, 3, 0xE04040, 0x40E0E0, background=0x101020)
    # One decode pass straight from the array's memory into Pillow's image.
    image = Image.frombuffer("RGB", (W, H), pixels, "raw", "BGRX", 0, 1)
    assert image.getpixel((0, 0)) == tuple(velmoor.raster.to_rgb(pixels)[0, 0])
    image.save(out / "pillow.png")


def pycairo() -> None:
    import cairo

    pixels = velmoor.raster.new_surface(W, H)
    # cairo draws into the array itself: FORMAT_RGB24 is 0x00RRGGBB per uint32.
    surface = cairo.ImageSurface.create_for_data(memoryview(pixels), cairo.FORMAT_RGB24, W, H, 4 * W)
    velmoor.raster.particles(pixels, 800, 10, 0x80FF80, 0xFF80FF, background=0x101020)
    surface.mark_dirty()  # velmoor wrote behind cairo's back
    context = cairo.Context(surface)
    context.set_source_rgb(1, 1, 1)
    context.arc(W / 2, H / 2, 30, 0, 6.3)
    context.stroke()
    surface.flush()  # cairo's drawing is in the array from here on
    assert pixels[H // 2, W // 2 + 30] & 0xFFFFFF != 0x101020
    surface.write_to_png(str(out / "pycairo.png"))


def pygame_surface() -> None:
    os.environ.setdefault("SDL_VIDEODRIVER", "dummy")
    os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
    import pygame

    canvas = pygame.Surface((W, H), depth=32)  # masks 0xFF0000, 0xFF00, 0xFF: 0x00RRGGBB
    # pixels2d is (width, height); its transpose is the (height, width) array
    # velmoor draws into, in the Surface's own memory.
    pixels = pygame.surfarray.pixels2d(canvas).T
    assert pixels.flags.c_contiguous and pixels.dtype == np.uint32
    velmoor.raster.swarm(pixels, 300, 25, 0xF0D000, background=0x101020)
    del pixels  # the array locks the Surface; unlock it before blitting or saving
    expected = velmoor.raster.new_surface(W, H)
    velmoor.raster.swarm(expected, 300, 25, 0xF0D000, background=0x101020)
    assert np.array_equal(pygame.surfarray.array2d(canvas).T, expected)
    pygame.image.save(canvas, str(out / "pygame.png"))


for route in (pillow, pycairo, pygame_surface):
    route()
    print(f"{route.__name__}: shared")
