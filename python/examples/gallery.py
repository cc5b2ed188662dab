#!/usr/bin/python3
"""Draw every scene, a command list on the CPU and a frame on the GPU into one PNG.

    VELMOOR_LIBRARY_PATH=build/linux/bin PYTHONPATH=python \\
        /usr/bin/python3 python/examples/gallery.py out/python_gallery.png
"""

from __future__ import annotations

import sys
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw

import velmoor
from velmoor import raster

PANEL_W, PANEL_H, COLUMNS, LABEL_H = 320, 200, 3, 16
BACKGROUND = 0x101020


def command_list() -> np.ndarray:
    rng = np.random.default_rng(2024)
    shapes = [velmoor.rect(20, 20, 120, 70, 0xFF8000), velmoor.disc(170, 30, 101, 0x00C0FF)]
    for i in range(24):
        angle = i * np.pi / 12
        shapes.append(
            velmoor.line(160, 100, 160 + int(90 * np.cos(angle)), 100 + int(90 * np.sin(angle)), 0xFFFFFF, 1 + i % 5)
        )
    for x, y in rng.integers(0, [PANEL_W, PANEL_H], size=(40, 2)):
        shapes.append(velmoor.disc(int(x), int(y), 9, 0xFF40A0))
    return velmoor.commands(shapes)


def cpu_panels() -> list[tuple[str, np.ndarray]]:
    panels = []

    def panel(title, draw):
        pixels = raster.new_surface(PANEL_W, PANEL_H)
        draw(pixels)
        panels.append((title, pixels))

    panel("render_commands", lambda p: raster.render_commands(p, command_list(), background=BACKGROUND))
    panel("starfield", lambda p: raster.starfield(p, 3000, 42, 0xFFFFFF, background=BACKGROUND))
    panel("rect_field", lambda p: raster.rect_field(p, 1500, 7, 0xE04040, 0x40E0E0, background=BACKGROUND))
    panel("swarm", lambda p: raster.swarm(p, 800, 120, 0xF0D000, background=BACKGROUND))
    panel("particles", lambda p: raster.particles(p, 1500, 30, 0x80FF80, 0xFF80FF, background=BACKGROUND))
    return panels


def gpu_panel() -> tuple[str, np.ndarray] | None:
    operations = velmoor.operations(
        [
            velmoor.operation(velmoor.OperationKind.STARFIELD, 2000, 42, 0xFFFFFF),
            velmoor.operation(velmoor.OperationKind.CUBE_FIELD, 12, 30, 0x80FFFF, insert_at=2),
        ]
    )
    try:
        adapter = velmoor.gpu.probe()
        pixels = velmoor.gpu.render_operations(operations, command_list(), PANEL_W, PANEL_H, BACKGROUND)
    except (ImportError, velmoor.NoAdapter, velmoor.GpuFailure) as error:
        print(f"gallery: no GPU panel ({error})", file=sys.stderr)
        return None
    return f"render_operations on the GPU ({adapter.name.split(' (')[0]})", pixels


def contact_sheet(panels: list[tuple[str, np.ndarray]]) -> Image.Image:
    rows = -(-len(panels) // COLUMNS)
    sheet = Image.new("RGB", (COLUMNS * PANEL_W, rows * (PANEL_H + LABEL_H)), (32, 32, 32))
    draw = ImageDraw.Draw(sheet)
    for i, (title, pixels) in enumerate(panels):
        x, y = (i % COLUMNS) * PANEL_W, (i // COLUMNS) * (PANEL_H + LABEL_H)
        sheet.paste(Image.fromarray(raster.to_rgb(pixels), "RGB"), (x, y + LABEL_H))
        draw.text((x + 4, y + 2), title, fill=(230, 230, 230))
    return sheet


def main() -> None:
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "out/python_gallery.png")
    panels = cpu_panels()
    gpu = gpu_panel()
    if gpu:
        panels.append(gpu)
    out.parent.mkdir(parents=True, exist_ok=True)
    contact_sheet(panels).save(out)
    print(f"{out}: {len(panels)} panels")


if __name__ == "__main__":
    main()
