import numpy as np
import pytest

import velmoor
from velmoor import _lib, raster

C = _lib.RASTER.functions()
W, H = 53, 37  # odd sizes, so a swapped width and height shows


def scratch(seed=7):
    # Not zero, so a clear and "no clear" differ.
    return np.random.default_rng(seed).integers(0, 2**32, size=(H, W), dtype=np.uint32)


COMMANDS = velmoor.commands(
    [
        velmoor.rect(-5, -5, 10, 10, 0xFF112233),
        velmoor.disc(20, 10, 12, 0x00ABCDEF),
        velmoor.line(0, 36, 52, 3, 0x123456, 3),
        velmoor.line(40, 5, 40, 30, 0x654321, 2),
    ]
)

# (wrapper call, the export and its arguments after the pixel pointer)
CASES = {
    "clear": (lambda p: raster.clear(p, 0xFF00FF00), lambda a: C.VelmoorRaster_Clear(a, W, H, 0xFF00FF00)),
    "commands": (
        lambda p: raster.render_commands(p, COMMANDS),
        lambda a: C.VelmoorRaster_RenderCommands(a, W, H, COMMANDS.ctypes.data, 4, 0, 0),
    ),
    "commands, background": (
        lambda p: raster.render_commands(p, COMMANDS, background=0x101010),
        lambda a: C.VelmoorRaster_RenderCommands(a, W, H, COMMANDS.ctypes.data, 4, 0x101010, 1),
    ),
    "no commands, background": (
        lambda p: raster.render_commands(p, COMMANDS[:0], background=0x202020),
        lambda a: C.VelmoorRaster_RenderCommands(a, W, H, COMMANDS.ctypes.data, 0, 0x202020, 1),
    ),
    "starfield": (
        lambda p: raster.starfield(p, 300, 2**32 - 1, 0xFFFFFF),
        lambda a: C.VelmoorRaster_Starfield(a, W, H, 300, 2**32 - 1, 0xFFFFFF, 0, 0),
    ),
    "starfield, background": (
        lambda p: raster.starfield(p, 300, 5, 0xFFFFFF, background=3),
        lambda a: C.VelmoorRaster_Starfield(a, W, H, 300, 5, 0xFFFFFF, 3, 1),
    ),
    "rect_field": (
        lambda p: raster.rect_field(p, 200, 9, 0xFF0000, 0x00FF00, background=0),
        lambda a: C.VelmoorRaster_RectField(a, W, H, 200, 9, 0xFF0000, 0x00FF00, 0, 1),
    ),
    "swarm": (
        lambda p: raster.swarm(p, 400, 123, 0x0000FF),
        lambda a: C.VelmoorRaster_Swarm(a, W, H, 400, 123, 0x0000FF, 0, 0),
    ),
    "particles, negative frame": (
        lambda p: raster.particles(p, 500, -40, 0xFF00FF, 0x00FFFF, background=1),
        lambda a: C.VelmoorRaster_Particles(a, W, H, 500, -40, 0xFF00FF, 0x00FFFF, 1, 1),
    ),
}


@pytest.mark.parametrize("name", CASES)
def test_a_wrapper_draws_what_its_export_draws_on_the_same_arguments(name):
    wrapped, export = CASES[name]
    ours, theirs = scratch(), scratch()
    wrapped(ours)
    assert export(theirs.ctypes.data) == 0
    np.testing.assert_array_equal(ours, theirs)
    assert not np.array_equal(ours, scratch()), "the case drew nothing"


@pytest.mark.parametrize("form", ["array", "list"])
def test_an_unsupported_kind_is_named_and_stops_the_list_after_the_commands_before_it(form):
    pixels = np.zeros((4, 4), np.uint32)
    listed = [velmoor.rect(0, 0, 1, 1, 5), velmoor.DrawCommand(9, 0, 0, 4, 4, 1, 0), velmoor.rect(3, 3, 1, 1, 6)]
    with pytest.raises(velmoor.InvalidArgument, match=r"commands\[1\]\.kind is 9"):
        raster.render_commands(pixels, velmoor.commands(listed) if form == "array" else listed, background=2)
    assert pixels[0, 0] == 5 and pixels[3, 3] == 2


@pytest.mark.parametrize("length", [1, 32, 33])
def test_a_list_of_records_draws_what_its_array_draws(length):
    rng = np.random.default_rng(length)
    listed = [velmoor.disc(int(x), int(y), 9, int(c)) for x, y, c in rng.integers(0, 50, size=(length, 3))]
    listed[0] = velmoor.line(0, 0, 52, 36, (10, 20, 30), 3)
    ours, theirs = scratch(), scratch()
    raster.render_commands(ours, listed, background=(1, 2, 3))
    raster.render_commands(theirs, velmoor.commands(listed), background=0x010203)
    np.testing.assert_array_equal(ours, theirs)
    assert ours[0, 0] == 0x0A141E


def _fortran():
    return np.asfortranarray(np.zeros((H, W), np.uint32))


def _read_only():
    pixels = np.zeros((H, W), np.uint32)
    pixels.flags.writeable = False
    return pixels


@pytest.mark.parametrize(
    "pixels, error",
    [
        (np.zeros((H, W), np.int32), TypeError),
        (np.zeros((H, W), np.dtype(">u4")), TypeError),
        (np.zeros((H, W, 1), np.uint32), ValueError),
        (np.zeros(W, np.uint32), ValueError),
        (np.zeros((H, 2 * W), np.uint32)[:, ::2], ValueError),
        (_fortran(), ValueError),
        (_read_only(), ValueError),
        ([[0] * W] * H, TypeError),
    ],
    ids=["int32", "big-endian", "3-d", "1-d", "strided", "fortran", "read-only", "list"],
)
def test_a_wrong_pixel_array_is_refused_before_any_export_runs(monkeypatch, pixels, error):
    def must_not_run(*args):
        raise AssertionError("the export was called")

    for name in ("_clear", "_render_commands", "_starfield", "_rect_field", "_swarm", "_particles"):
        monkeypatch.setattr(raster, name, must_not_run)
    for call in (
        lambda: raster.clear(pixels, 1),
        lambda: raster.render_commands(pixels, COMMANDS),
        lambda: raster.starfield(pixels, 1, 1, 1),
        lambda: raster.rect_field(pixels, 1, 1, 1, 1),
        lambda: raster.swarm(pixels, 1, 1, 1),
        lambda: raster.particles(pixels, 1, 1, 1, 1),
    ):
        with pytest.raises(error):
            call()


@pytest.mark.parametrize(
    "commands, error",
    [
        (COMMANDS.view(np.uint8), TypeError),
        (COMMANDS[::2], ValueError),
        (COMMANDS.reshape(2, 2), ValueError),
        ({"kind": 1}, TypeError),
    ],
    ids=["bytes", "strided", "2-d", "dict"],
)
def test_a_wrong_command_array_is_refused(monkeypatch, commands, error):
    monkeypatch.setattr(raster, "_render_commands", lambda *args: pytest.fail("the export was called"))
    with pytest.raises(error):
        raster.render_commands(np.zeros((H, W), np.uint32), commands)


def test_read_only_commands_are_read_in_place():
    frozen = COMMANDS.copy()
    frozen.flags.writeable = False
    ours, theirs = scratch(), scratch()
    raster.render_commands(ours, frozen)
    raster.render_commands(theirs, COMMANDS)
    np.testing.assert_array_equal(ours, theirs)


@pytest.mark.parametrize(
    "value, error", [(-1, OverflowError), (2**32, OverflowError), (1.0, TypeError), ("1", TypeError)]
)
def test_scalar_arguments_are_checked_against_their_c_type(value, error):
    with pytest.raises(error):
        raster.starfield(scratch(), 10, value, 1)
    with pytest.raises(error):
        raster.render_commands(scratch(), COMMANDS, background=value)


def test_new_surface_and_to_rgb():
    pixels = raster.new_surface(3, 2)
    assert pixels.shape == (2, 3) and pixels.dtype == np.uint32 and not pixels.any()
    pixels[1, 2] = 0xAB123456
    rgb = raster.to_rgb(pixels)
    assert rgb.shape == (2, 3, 3) and rgb.dtype == np.uint8
    assert rgb[1, 2].tolist() == [0x12, 0x34, 0x56] and not np.shares_memory(rgb, pixels)
    for width, height in [(0, 1), (1, 16385)]:
        with pytest.raises(velmoor.InvalidArgument):
            raster.new_surface(width, height)


@pytest.fixture
def threaded():
    if not hasattr(C, "VelmoorRaster_RenderCommandsThreaded"):
        pytest.skip(f"{raster.library_path} has no VelmoorRaster_RenderCommandsThreaded")


@pytest.mark.parametrize("threads", [0, 1, 3, 1000])
def test_threads_draw_the_pixels_of_the_single_threaded_export(threaded, threads):
    rng = np.random.default_rng(threads)
    many = velmoor.commands(
        [
            velmoor.rects(
                rng.integers(-20, 700, 3000), rng.integers(-20, 500, 3000), 13, 7, rng.integers(0, 2**24, 3000)
            ),
            velmoor.discs(
                rng.integers(-20, 700, 2000), rng.integers(-20, 500, 2000), rng.integers(0, 40, 2000), 0xFF00FF
            ),
            velmoor.lines(
                rng.integers(0, 640, 2000), rng.integers(0, 480, 2000), 320, 240, 0x123456, rng.integers(0, 6, 2000)
            ),
        ]
    )
    ours, theirs = np.zeros((480, 640), np.uint32), np.zeros((480, 640), np.uint32)
    raster.render_commands(ours, many, background=(1, 2, 3), threads=threads)
    assert C.VelmoorRaster_RenderCommands(theirs.ctypes.data, 640, 480, many.ctypes.data, len(many), 0x010203, 1) == 0
    np.testing.assert_array_equal(ours, theirs)
    bad = np.concatenate([many[:10], velmoor.commands([velmoor.DrawCommand(5, 0, 0, 1, 1, 1, 0)]), many[10:]])
    with pytest.raises(velmoor.InvalidArgument, match=r"commands\[10\]\.kind is 5"):
        raster.render_commands(ours, bad, threads=threads)
    for value, error in [(-1, OverflowError), (2.0, TypeError)]:
        with pytest.raises(error, match="threads"):
            raster.render_commands(ours, many, threads=value)
