"""The window wrappers against the real library on a private X server: what a
Linux host does in its frame loop, end to end."""

from __future__ import annotations

import pytest

import velmoor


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


def test_a_window_object_runs_the_same_loop_and_closes_itself(display):
    raster = velmoor.raster
    image, canvas = raster.new_surface(160, 120), raster.new_surface(160, 120)
    with raster.Window(320, 240, "Velmoor Python test") as win:
        for frame in range(3):
            win.begin_frame()
            assert not win.is_key_pressed(velmoor.Key.ESCAPE) and not win.mouse_clicked()
            raster.swarm(image, 50, frame, (255, 255, 255), background=0x101020)
            win.present(image, background=(32, 48, 64), clear=canvas)
            image, canvas = canvas, image
        assert (image == 0x203040).all() and not win.should_close
        with pytest.raises(velmoor.VelmoorError):
            raster.Window(64, 64)  # one window per process
    assert win.should_close
    with raster.Window(64, 64):  # the first one is gone
        pass
