"""The window, presentation and device-context wrappers, against recording
stand-ins for their exports: what the binding adds is the argument checks,
and above all that no array it hands over is smaller than the export takes."""

import ctypes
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


def test_a_window_presents_its_images_and_is_destroyed_on_leaving_the_with(stand_ins, monkeypatch):
    monkeypatch.setattr(stand_ins.window, "SOURCE_IS_DEVICE_CONTEXT", False)
    image, canvas = np.zeros((120, 160), np.uint32), np.zeros((120, 160), np.uint32)
    with stand_ins.window.Window(320, 240, "title", paced=True) as win:
        assert win.handle == 0x1234 and stand_ins.VelmoorRaster_SetPresentationMode.calls == [(1,)]
        win.present(image, background=(1, 2, 3))
        win.present(image, background=0x10, clear=canvas)
        assert not stand_ins.VelmoorRaster_DestroyWindow.calls
    assert stand_ins.VelmoorRaster_CreateWindow.calls[0][:2] == (320, 240)
    assert stand_ins.VelmoorRaster_Present.calls == [
        (0x1234, address(image), None, 160, 120, 0x010203, 0),
        (0x1234, address(image), address(canvas), 160, 120, 0x10, 1),
    ]
    assert stand_ins.VelmoorRaster_DestroyWindow.calls == [()] and win.closed and win.should_close
    with pytest.raises(velmoor.VelmoorError, match="closed"):
        win.present(image)
    win.close()
    assert len(stand_ins.VelmoorRaster_DestroyWindow.calls) == 1


def test_a_window_refuses_a_clear_that_shares_memory_with_the_image(stand_ins, monkeypatch):
    monkeypatch.setattr(stand_ins.window, "SOURCE_IS_DEVICE_CONTEXT", False)
    frames = np.zeros((2, 120, 160), np.uint32)
    with stand_ins.window.Window(320, 240) as win:
        for clear in (frames[0], frames[0].view(np.uint32).reshape(120, 160)):
            with pytest.raises(velmoor.InvalidArgument, match="clear shares memory with the image"):
                win.present(frames[0], clear=clear)
        with pytest.raises(velmoor.InvalidArgument, match="clear shares memory"):
            stand_ins.window.present(win.handle, frames[0], 160, 120, clear=frames[0])
        win.present(frames[0], clear=frames[1])  # two frames of one array share no pixel
    assert len(stand_ins.VelmoorRaster_Present.calls) == 1


class FakeGdi:
    """user32 and gdi32 as far as the window's device contexts use them."""

    def __init__(self):
        self.calls, self.bitmaps = [], {}

    def __getattr__(self, name):
        def call(*arguments):
            self.calls.append((name, *arguments))
            return self.results(name, *arguments)

        return call

    def results(self, name, *arguments):
        if name == "GetDC":
            return 0x77
        if name == "CreateCompatibleDC":
            return 0x55
        if name == "CreateDIBSection":
            info, bits = arguments[1]._obj.bmiHeader, arguments[3]._obj
            buffer = (ctypes.c_uint32 * (info.biWidth * -info.biHeight))()
            handle = 0x1000 + len(self.bitmaps)
            self.bitmaps[handle] = (buffer, info.biWidth, info.biHeight, info.biBitCount)
            bits.value = ctypes.addressof(buffer)
            return handle
        if name == "SelectObject":
            return 0x99 if len(self.bitmaps) == 1 else 0
        return 1


def test_on_windows_a_window_gets_and_releases_its_device_contexts_itself(stand_ins):
    from velmoor._window_win32 import ImageDeviceContext

    gdi = FakeGdi()
    with stand_ins.window.Window(320, 240) as win:
        win._image_dc = ImageDeviceContext((gdi, gdi))
        image = np.arange(120 * 160, dtype=np.uint32).reshape(120, 160)
        win.present(image, background=5)
        buffer, width, height, bits = gdi.bitmaps[0x1000]
        assert (width, height, bits) == (160, -120, 32)  # top-down, 32 bits per pixel
        np.testing.assert_array_equal(np.ctypeslib.as_array(buffer).reshape(120, 160), image)
        assert stand_ins.VelmoorRaster_Present.calls == [(0x77, 0x55, None, 160, 120, 5, 0)]
        win.present(np.ones((60, 80), np.uint32))  # a new size: a new bitmap, the old one deleted
    names = [call[0] for call in gdi.calls if call[0] not in ("GdiFlush",)]
    assert names == [
        "CreateCompatibleDC",
        "CreateDIBSection",
        "SelectObject",
        "GetDC",
        "ReleaseDC",
        "CreateDIBSection",
        "SelectObject",
        "DeleteObject",
        "GetDC",
        "ReleaseDC",
        "SelectObject",
        "DeleteObject",
        "DeleteDC",
    ]
    assert ("ReleaseDC", 0x1234, 0x77) in gdi.calls and ("DeleteObject", 0x1000) in gdi.calls
    assert gdi.calls[-3:] == [("SelectObject", 0x55, 0x99), ("DeleteObject", 0x1001), ("DeleteDC", 0x55)]
