"""The window wrappers against the real library on a private X server: what a
Linux host does in its frame loop, end to end."""

from __future__ import annotations

import os
import shutil
import subprocess
import sys

import numpy as np
import pytest

import velmoor


@pytest.fixture
def display(monkeypatch):
    """A private Xvfb on a display it picks itself, stopped by its PID."""
    if sys.platform == "win32" or not hasattr(velmoor.raster, "create_window"):
        pytest.skip("the loaded library has no X11 window exports")
    if shutil.which("Xvfb") is None:
        pytest.skip("no Xvfb here to open a window on")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24", "-nolisten", "tcp"],
        pass_fds=(write_end,),
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        server.kill()
        server.wait()
        pytest.skip("Xvfb did not start")
    monkeypatch.setenv("DISPLAY", f":{number}")
    yield
    velmoor.raster.destroy_window()
    server.terminate()
    server.wait()


def test_a_frame_loop_runs_on_a_real_window(display):
    raster = velmoor.raster
    window = raster.create_window(320, 240, "Velmoor Python test")
    raster.set_presentation_mode(False)
    image = raster.new_surface(160, 120)
    canvas = raster.new_surface(160, 120)
    for frame in range(3):
        raster.begin_frame()
        raster.starfield(image, 200, frame, 0xFFFFFF, background=0x101020)
        raster.present(window, image, 160, 120, background=0x203040, clear=canvas)
    # The canvas is filled with the background before each copy.
    assert (canvas == 0x203040).all()
    assert not raster.window_should_close()
    x, y = raster.mouse_position()
    assert 0 <= x < 160 and 0 <= y < 120
    assert raster.mouse_delta() == (0, 0)
    raster.destroy_window()
    # Without a window the copy has nowhere to go.
    with pytest.raises(velmoor.InvalidArgument):
        raster.present(window, image, 160, 120)
