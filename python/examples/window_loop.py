#!/usr/bin/python3
"""A window loop: a star field that follows the mouse, until the window is
closed or Escape is pressed (or FRAMES frames have been shown).

    /usr/bin/python3 window_loop.py [FRAMES]
"""

import sys

import velmoor
from velmoor import Key, raster

frames = int(sys.argv[1]) if len(sys.argv) > 1 else None
image = raster.new_surface(640, 360)
frame = 0
with raster.Window(960, 540, "Velmoor from Python") as win:
    while not win.should_close and frames != frame:
        win.begin_frame()
        if win.is_key_pressed(Key.ESCAPE):
            break
        raster.starfield(image, 1500, frame, 0xFFFFFF, background=(20, 16, 24))
        x, y = win.mouse_position()  # in the image's pixels, whatever the window's size
        colour = (255, 64, 64) if win.mouse_down() else (64, 192, 255)
        raster.render_commands(image, [velmoor.disc(x - 15, y - 15, 31, colour)])
        win.present(image, background=(20, 16, 24))
        frame += 1
print(f"{frame} frames")
