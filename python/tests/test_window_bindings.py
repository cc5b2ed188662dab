"""The window, presentation and device-context wrappers, against recording
stand-ins for their exports: what the binding adds is the argument checks,
and above all that no array it hands over is smaller than the export takes."""

import importlib
from types import SimpleNamespace

import numpy as np
import pytest

import velmoor
from velmoor import _lib


class Recorder:
    def __init__(self, result=0):
        self.calls, self.result = [], result

    def __call__(self, *arguments):
        self.calls.append(arguments)
        return self.result


@pytest.fixture
def stand_ins(monkeypatch):
    recorders = {name: Recorder() for name in _lib.RASTER_EXPORTS}
    recorders["VelmoorRaster_CreateWindow"].result = 0x1234
    monkeypatch.setattr(_lib.RASTER, "_functions", SimpleNamespace(**recorders))
    window = importlib.reload(importlib.import_module("velmoor._window"))
    # Device-context sources, as on Windows, unless a test says otherwise.
    monkeypatch.setattr(window, "SOURCE_IS_DEVICE_CONTEXT", True)
    device_context = importlib.reload(importlib.import_module("velmoor._device_context"))
    yield SimpleNamespace(window=window, dc=device_context, **recorders)
    monkeypatch.undo()
    importlib.reload(window)  # back to the real library's exports
    importlib.reload(device_context)


def address(array):
    return array.ctypes.data


def test_present_hands_over_images_of_exactly_width_by_height(stand_ins):
    present = stand_ins.VelmoorRaster_Present
    image, canvas = np.zeros((240, 320), np.uint32), np.zeros((240, 320), np.uint32)
    stand_ins.window.present(0x10, image, 320, 240, 0x202020, clear=canvas)
    stand_ins.window.present(0x10, 0x20, 320, 240)
    assert present.calls == [
        (0x10, address(image), address(canvas), 320, 240, 0x202020, 1),
        (0x10, 0x20, None, 320, 240, 0, 0),
    ]
    for source, clear in [
        (np.zeros((240, 319), np.uint32), None),
        (0x20, np.zeros((320, 240), np.uint32)),
        (0x20, canvas[:, ::2]),
    ]:
        with pytest.raises(ValueError):
            stand_ins.window.present(0x10, source, 320, 240, clear=clear)
    with pytest.raises(TypeError):
        stand_ins.window.present(0x10, 0x20, 320, 240, clear=canvas.astype(np.int32))
    assert len(present.calls) == 2


def test_an_int_source_is_refused_where_the_library_reads_the_image(stand_ins, monkeypatch):
    monkeypatch.setattr(stand_ins.window, "SOURCE_IS_DEVICE_CONTEXT", False)
    with pytest.raises(TypeError):
        stand_ins.window.present(0x10, 0x20, 320, 240)
    stand_ins.window.present(0x10, np.zeros((240, 320), np.uint32), 320, 240)
    assert len(stand_ins.VelmoorRaster_Present.calls) == 1


def test_present_raises_for_a_refused_present(stand_ins):
    stand_ins.VelmoorRaster_Present.result = 1
    with pytest.raises(velmoor.InvalidArgument):
        stand_ins.window.present(0, 0x20, 320, 240)


def test_create_window_passes_a_terminated_utf16_title_and_raises_on_null(stand_ins):
    assert stand_ins.window.create_window(640, 480, "Größe ✓") == 0x1234
    width, height, title = stand_ins.VelmoorRaster_CreateWindow.calls[0]
    assert (width, height, title) == (640, 480, "Größe ✓".encode("utf-16-le") + b"\0\0")
    stand_ins.VelmoorRaster_CreateWindow.result = None
    with pytest.raises(velmoor.VelmoorError) as caught:
        stand_ins.window.create_window(640, 480)
    assert caught.value.code is None
    with pytest.raises(ValueError):
        stand_ins.window.create_window(640, 480, "a\0b")


def test_input_queries_give_python_values(stand_ins):
    stand_ins.VelmoorRaster_IsKeyDown.result = 1
    stand_ins.VelmoorRaster_MouseX.result, stand_ins.VelmoorRaster_MouseY.result = 12, 34
    assert stand_ins.window.is_key_down(0x41) is True
    stand_ins.window.is_key_down(-1)
    stand_ins.window.is_key_down(2**40)
    # Codes outside 0..255 read as up, as the export's own check has them.
    assert [call[0] for call in stand_ins.VelmoorRaster_IsKeyDown.calls] == [0x41, 256, 256]
    assert stand_ins.window.mouse_position() == (12, 34)
    stand_ins.window.set_cursor_locked(True)
    assert stand_ins.VelmoorRaster_SetCursorLocked.calls == [(1,)]


def test_gdi_commands_pass_their_count_and_a_non_null_pixel_pointer(stand_ins):
    commands = velmoor.commands([velmoor.rect(0, 0, 4, 4, 1), velmoor.line(0, 0, 9, 9, 2, 3)])
    stand_ins.dc.render_gdi_commands(0x99, 320, 240, commands, background=5)
    pixels, width, height, dc, pointer, count, background, clear = stand_ins.VelmoorRaster_RenderGdiCommands.calls[0]
    assert pixels and (width, height, dc, count, background, clear) == (320, 240, 0x99, 2, 5, 1)
    assert pointer == address(commands)
    stand_ins.VelmoorRaster_Grid.result = 1
    with pytest.raises(velmoor.InvalidArgument):
        stand_ins.dc.grid(0x99, 0, 0, 4097, 1, 10, 10, 0xFFFFFF)


def test_the_wireframe_star_scene_takes_its_size_from_the_pixels(stand_ins):
    pixels = np.zeros((48, 64), np.uint32)
    stand_ins.dc.starfield_cube_field(pixels, 0x99, 100, 1, 0xFFFFFF, 8, 2, 0x80FF80, background=0)
    assert stand_ins.VelmoorRaster_StarfieldCubeField.calls == [
        (address(pixels), 0x99, 64, 48, 100, 1, 0xFFFFFF, 8, 2, 0x80FF80, 0, 1)
    ]
    with pytest.raises(ValueError):
        stand_ins.dc.starfield_cube_field(pixels.T, 0x99, 100, 1, 0xFFFFFF, 8, 2, 0x80FF80)


def test_only_the_exports_the_loaded_library_has_are_offered():
    has_window = hasattr(_lib.RASTER.functions(), "VelmoorRaster_CreateWindow")
    assert hasattr(velmoor.raster, "present") == has_window
    assert hasattr(velmoor.raster, "render_gdi_commands") == hasattr(
        _lib.RASTER.functions(), "VelmoorRaster_RenderGdiCommands"
    )
