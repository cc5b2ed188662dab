#!/usr/bin/python3
"""A first program: draw a frame on the CPU and save it as a PNG.

    /usr/bin/python3 first_png.py [out.png]
"""

import sys

import numpy as np
from PIL import Image

import velmoor

WIDTH, HEIGHT = 320, 200
pixels = velmoor.raster.new_surface(WIDTH, HEIGHT)  # (200, 320) uint32, 0x00RRGGBB
velmoor.raster.starfield(pixels, 1500, 7, 0xFFFFFF, background=(16, 16, 32))

# A list of records for a few shapes ...
velmoor.raster.render_commands(
    pixels,
    [
        velmoor.rect(20, 20, 120, 60, (255, 128, 0)),  # x, y, width, height
        velmoor.disc(170, 30, 61, 0x00C0FF),  # x, y of the bounding square, diameter
        velmoor.line(0, HEIGHT - 1, WIDTH - 1, 100, 0xFFFFFF, width=3),
    ],
)
# ... and array builders for many: one call, numpy speed.
x = np.arange(0, WIDTH, 8)
velmoor.raster.render_commands(pixels, velmoor.discs(x, 180 + (10 * np.sin(x / 20)).astype(int), 7, 0xFF40A0))

out = sys.argv[1] if len(sys.argv) > 1 else "first.png"
# Pillow decodes the BGRX bytes of the array in one pass, no numpy temporary.
Image.frombuffer("RGB", (WIDTH, HEIGHT), pixels, "raw", "BGRX", 0, 1).save(out)
print(out)
