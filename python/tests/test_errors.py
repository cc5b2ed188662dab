"""What a refused call raises: the argument it names, the standard class it
also is, and that no export ran and nothing was written."""

import errno
import pickle
from types import SimpleNamespace

import numpy as np
import pytest

import velmoor
from velmoor import _lib, raster

W, H = 9, 7
ONE = velmoor.commands([velmoor.rect(0, 0, 1, 1, 1)])


class ExportsThatMustNotRun:
    def __getattr__(self, name):
        def called(*arguments):
            raise AssertionError(f"{name} was called")

        return called


@pytest.fixture
def no_exports(monkeypatch):
    """Every export replaced by one that fails the test: the refusals below
    must come from the binding's own checks."""
    for name in ("_clear", "_render_commands", "_starfield", "_rect_field", "_swarm", "_particles"):
        monkeypatch.setattr(raster, name, ExportsThatMustNotRun().__getattr__(name))
    monkeypatch.setattr(_lib.GPU, "_functions", ExportsThatMustNotRun())


def pixels_of(rows, columns):
    return np.full((rows, columns), 0xDEADBEEF, np.uint32)


def operations_of(*fields):
    return velmoor.operations([velmoor.Operation(*f) for f in fields])


# (call, the words the message must hold)
REFUSED = {
    "a surface of 0 rows": (lambda: raster.clear(pixels_of(0, W), 1), "pixels has 0 rows"),
    "a surface of 16385 columns": (
        lambda: raster.render_commands(pixels_of(1, 16385), ONE),
        "pixels has 16385 columns; a surface has 1..16384",
    ),
    "a new surface of 0 columns": (lambda: raster.new_surface(0, 5), "has 0 columns"),
    "over 1,000,000 commands": (
        lambda: raster.render_commands(pixels_of(H, W), np.zeros(1_000_001, velmoor.DRAW_COMMAND)),
        "commands holds 1,000,001 commands; a call takes at most 1,000,000",
    ),
    "a scene of 10,001 items": (lambda: raster.starfield(pixels_of(H, W), 10_001, 0, 1), "count is 10,001"),
    "a 2-d command array": (lambda: raster.render_commands(pixels_of(H, W), ONE.reshape(1, 1)), "commands must have 1"),
    "a GPU surface of 16385 rows": (lambda: velmoor.gpu.render_commands(ONE, 4, 16385, 0), "16385 rows"),
    "no GPU commands": (lambda: velmoor.gpu.render_commands(ONE[:0], 4, 4, 0), "commands is empty"),
    "query 0": (lambda: velmoor.gpu.score_tags(np.ones(3, np.uint64), 0), "query is 0"),
    "k = 0": (lambda: velmoor.gpu.top_tags("any.vmgi", 1, 0), "k is 0"),
    "top_tags query 0": (lambda: velmoor.gpu.top_tags("any.vmgi", 0, 3), "query is 0"),
    "an Operation's kind": (
        lambda: velmoor.gpu.render_operations(operations_of((1, 5, 0, 1, 1, 0), (9, 1, 0, 0, 0, 0)), None, 8, 8, 0),
        "operations[1].kind is 9",
    ),
    "a cube field of 257 cubes": (
        lambda: velmoor.gpu.render_operations(operations_of((4, 257, 0, 1, 1, 0)), None, 8, 8, 0),
        "operations[0].count is 257",
    ),
    "a decreasing insert_at": (
        lambda: velmoor.gpu.render_operations(
            operations_of((1, 1, 0, 1, 1, 3), (1, 1, 0, 1, 1, 1)), ONE.repeat(5), 8, 8, 0
        ),
        "operations[1].insert_at is 1",
    ),
    "an Operation's frame": (
        lambda: velmoor.gpu.render_operations(operations_of((2, 1, 1_000_001, 1, 1, 0)), None, 8, 8, 0),
        "operations[0].frame is 1000001",
    ),
    "over 1,000,000 commands in all": (
        lambda: velmoor.gpu.render_operations(
            operations_of((1, 2, 0, 1, 1, 0)), np.zeros(999_999, velmoor.DRAW_COMMAND), 8, 8, 0
        ),
        "make 1,000,001 commands",
    ),
}


@pytest.mark.parametrize("case", REFUSED)
def test_a_refusal_names_its_argument_before_any_export_runs(no_exports, case):
    call, words = REFUSED[case]
    with pytest.raises(velmoor.InvalidArgument) as caught:
        call()
    assert words in str(caught.value)
    assert isinstance(caught.value, ValueError) and caught.value.code == 1


def test_a_refused_call_writes_nothing(no_exports):
    pixels = pixels_of(H, W)
    for call in (
        lambda: raster.starfield(pixels, 10_001, 0, 1, background=0),
        lambda: raster.render_commands(pixels, np.zeros(1_000_001, velmoor.DRAW_COMMAND), background=0),
        lambda: velmoor.gpu.render_commands(ONE, W, H, 0, out=pixels, memory_budget=-1),
    ):
        with pytest.raises((velmoor.InvalidArgument, OverflowError)):
            call()
    assert (pixels == 0xDEADBEEF).all()


@pytest.mark.parametrize(
    "call, named",
    [
        (lambda: raster.new_surface("640", 480), "width must be an int"),
        (lambda: raster.new_surface(640, 480.0), "height must be an int"),
        (lambda: velmoor.gpu.render_commands(ONE, 4.0, 4, 0), "width must be an int"),
        (lambda: velmoor.gpu.top_tags("any.vmgi", 1, "3"), "k must be an int"),
        (lambda: velmoor.gpu.score_tags(np.ones(3, np.uint64), 1.5), "query must be an int"),
        (lambda: raster.starfield(pixels_of(H, W), None, 0, 1), "count must be an int"),
        (lambda: raster.clear(pixels_of(H, W), "red"), "color must be 0xRRGGBB or (r, g, b)"),
        (lambda: raster.clear(pixels_of(H, W), (1, 2, "3")), r"color[2] must be an int"),
    ],
)
def test_a_value_of_the_wrong_type_is_a_type_error_naming_it(no_exports, call, named):
    with pytest.raises(TypeError) as caught:
        call()
    assert named in str(caught.value)


def test_key_queries_take_keys_and_codes_and_refuse_other_types(monkeypatch):
    calls = []
    from velmoor import _window

    monkeypatch.setattr(
        _window, "_native", SimpleNamespace(VelmoorRaster_IsKeyDown=lambda code: calls.append(code) or 0)
    )
    _window.is_key_down(velmoor.Key.ESCAPE)
    _window.is_key_down(np.int64(65))
    _window.is_key_down(-1)
    assert calls == [0x1B, 65, 256]
    for key in ("a", 1.0, None):
        with pytest.raises(TypeError, match="key must be an int"):
            _window.is_key_down(key)
    assert len(calls) == 3


def test_the_key_codes_are_the_virtual_key_codes():
    key = velmoor.Key
    assert (key.A, key.Z, key.DIGIT_0, key.DIGIT_9, key.F1, key.F24) == (
        ord("A"),
        ord("Z"),
        ord("0"),
        ord("9"),
        0x70,
        0x87,
    )
    assert (key.LEFT, key.DOWN, key.ESCAPE, key.SPACE, key.SHIFT, key.CONTROL, key.ALT) == (
        0x25,
        0x28,
        0x1B,
        0x20,
        0x10,
        0x11,
        0x12,
    )
    assert (key.NUMPAD_0, key.NUMPAD_9, key.NUMPAD_DIVIDE) == (0x60, 0x69, 0x6F)


def test_each_error_class_is_also_the_standard_one_and_survives_pickling():
    standard = {1: ValueError, 2: RuntimeError, 3: ValueError, 4: RuntimeError, 5: OSError}
    for code, base in standard.items():
        error = velmoor.VelmoorError(code, "VelmoorGpu_Thing")
        assert isinstance(error, base) and error.code == code
        assert str(error).startswith(f"VelmoorGpu_Thing returned {code}: ")
        again = pickle.loads(pickle.dumps(error))
        assert type(again) is type(error) and again.code == code and str(again) == str(error)
    assert type(velmoor.VelmoorError(77)) is velmoor.VelmoorError


def test_a_missing_index_is_a_file_not_found_error_naming_the_path(tmp_path):
    path = tmp_path / "nowhere.vmgi"
    for call in (velmoor.tags.index_info, velmoor.tags.open_index, lambda p: velmoor.gpu.top_tags(p, 1, 1)):
        with pytest.raises(FileNotFoundError) as caught:
            call(path)
        error = caught.value
        assert isinstance(error, velmoor.FileMissing) and isinstance(error, velmoor.FileInvalid)
        assert error.errno == errno.ENOENT and error.filename == str(path) and str(path) in str(error)
        again = pickle.loads(pickle.dumps(error))
        assert type(again) is velmoor.FileMissing and again.filename == str(path) and again.errno == errno.ENOENT
