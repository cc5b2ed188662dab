import ctypes
import pickle

import numpy as np
import pytest

import velmoor


class CDrawCommand(ctypes.Structure):
    _fields_ = [(n, ctypes.c_int32) for n in ("kind", "x1", "y1", "x2", "y2")] + [
        ("color", ctypes.c_uint32),
        ("width", ctypes.c_int32),
    ]


def test_a_command_array_has_the_bytes_of_the_c_struct_array():
    built = velmoor.commands([velmoor.line(-3, 4, 2**31 - 1, -(2**31), 0xFFFFFFFF, 9)])
    struct = CDrawCommand(3, -3, 4, 2**31 - 1, -(2**31), 0xFFFFFFFF, 9)
    assert built.dtype.itemsize == ctypes.sizeof(CDrawCommand) == 28
    assert built.tobytes() == bytes(struct)
    assert velmoor.OPERATION.itemsize == 24


@pytest.mark.parametrize(
    "record, fields, shown",
    [
        (
            velmoor.rect(1, 2, 3, 4, 0x00FF8000),
            (1, 1, 2, 3, 4, 0xFF8000, 0),
            "velmoor.rect(x=1, y=2, w=3, h=4, color=0xFF8000)",
        ),
        (
            velmoor.disc(-5, 6, 7, (0, 0, 255)),
            (2, -5, 6, 7, 0, 0xFF, 0),
            "velmoor.disc(x=-5, y=6, diameter=7, color=0x0000FF)",
        ),
        (
            velmoor.line(1, 2, 3, 4, 0xAB000005, width=-2),
            (3, 1, 2, 3, 4, 0xAB000005, -2),
            "velmoor.line(x1=1, y1=2, x2=3, y2=4, color=0xAB000005, width=-2)",
        ),
        (
            velmoor.DrawCommand(7, 0, 0, 1, 1, 1, 0),
            (7, 0, 0, 1, 1, 1, 0),
            "velmoor.DrawCommand(kind=7, x1=0, y1=0, x2=1, y2=1, color=0x000001, width=0)",
        ),
        (
            velmoor.operation(velmoor.OperationKind.CUBE_FIELD, 10, -7, (1, 2, 3), 2, 3),
            (4, 10, -7, 0x010203, 2, 3),
            "velmoor.operation(velmoor.OperationKind.CUBE_FIELD, count=10, frame=-7, color_a=0x010203,"
            " color_b=0x000002, insert_at=3)",
        ),
    ],
)
def test_a_builder_makes_its_record_and_shows_it_as_the_call_that_makes_it(record, fields, shown):
    assert tuple(record) == fields
    assert repr(record) == shown
    assert eval(shown, {"velmoor": velmoor}) == record
    assert record["x1" if len(fields) == 7 else "frame"] == fields[1 if len(fields) == 7 else 2]
    assert pickle.loads(pickle.dumps(record)) == record


@pytest.mark.parametrize(
    "build, error, named",
    [
        (lambda: velmoor.rect(2**31, 0, 1, 1, 0), OverflowError, "x must"),
        (lambda: velmoor.rect(0, 0, 1, 1, -1), OverflowError, "color must"),
        (lambda: velmoor.disc(0, 0, 1, 2**32), OverflowError, "color must"),
        (lambda: velmoor.disc(0, 0, 1, (256, 0, 0)), OverflowError, "color[0]"),
        (lambda: velmoor.disc(0, 0, 1, (1, 2)), TypeError, "color must"),
        (lambda: velmoor.line(0, 0, 1, 1.5, 0), TypeError, "y2 must be an int"),
        (lambda: velmoor.operation(1, 2**31, 0, 0), OverflowError, "count must"),
        (lambda: velmoor.rect(0, 0, 1, 1, 5)._replace(x1=2**31), OverflowError, "x1 must"),
        (lambda: velmoor.commands([(1, 2, 3)]), TypeError, "item 0"),
        (
            lambda: velmoor.commands([velmoor.rect(0, 0, 1, 1, 1), (1, 0, 0, 1, 1, 2**32, 0)]),
            OverflowError,
            "item 1 color",
        ),
        (lambda: velmoor.commands([velmoor.operation(1, 1, 1, 1)]), TypeError, "item 0"),
    ],
)
def test_builders_refuse_values_the_record_cannot_hold(build, error, named):
    # ctypes and numpy would wrap these silently.
    with pytest.raises(error, match=named.replace("[", r"\[")):
        build()


def test_commands_joins_records_tuples_and_arrays_into_one_contiguous_array():
    built = velmoor.commands(
        [velmoor.rect(0, 0, 1, 1, 5), (3, 0, 0, 9, 9, 7, 2), velmoor.discs([1, 2], 1, 3, 1), velmoor.disc(1, 1, 3, 1)]
    )
    assert built.dtype == velmoor.DRAW_COMMAND and built.shape == (5,) and built.flags.c_contiguous
    assert built["kind"].tolist() == [1, 3, 2, 2, 2] and built["x1"].tolist() == [0, 0, 1, 2, 1]
    assert velmoor.commands([]).shape == (0,)
    assert velmoor.operations([(5, 100, 1, 2, 3, 0)])["color_b"].tolist() == [3]
    assert velmoor.describe(built[:1]) == [velmoor.rect(0, 0, 1, 1, 5)]


# Each vectorised builder against the records its scalar builder makes, with
# arrays and scalars broadcast together and colours in all three forms.
XS, YS = np.array([0, -5, 2**31 - 1]), np.array([[3], [4]], dtype=np.int16)
RGB = np.array([[255, 0, 0], [0, 255, 0], [0, 0, 255]], dtype=np.uint8)
VECTOR_CASES = {
    "rects": (
        lambda: velmoor.rects(XS, YS, 8, np.array([1, 2, 3]), 0x123456),
        [velmoor.rect(x, y, 8, h, 0x123456) for y in (3, 4) for x, h in zip(XS.tolist(), (1, 2, 3))],
    ),
    "discs": (
        lambda: velmoor.discs(XS, 7, [1, 2, 3], RGB),
        [velmoor.disc(x, 7, d, c) for x, d, c in zip(XS.tolist(), (1, 2, 3), (0xFF0000, 0xFF00, 0xFF))],
    ),
    "lines": (
        lambda: velmoor.lines(0, 0, XS, 9, (1, 2, 3), width=np.array([1, -2, 5], np.int64)),
        [velmoor.line(0, 0, x, 9, 0x010203, w) for x, w in zip(XS.tolist(), (1, -2, 5))],
    ),
}


@pytest.mark.parametrize("name", VECTOR_CASES)
def test_a_vectorised_builder_makes_the_records_of_its_scalar_builder(name):
    build, expected = VECTOR_CASES[name]
    built = build()
    assert built.dtype == velmoor.DRAW_COMMAND and built.ndim == 1 and built.flags.c_contiguous
    assert velmoor.describe(built) == expected
    np.testing.assert_array_equal(built, velmoor.commands(expected))


@pytest.mark.parametrize(
    "build, error, message",
    [
        (
            lambda: velmoor.rects([0, 1, 2**31], 0, 1, 1, 0),
            OverflowError,
            "command 2: x = 2147483648 does not fit the int32 field x1",
        ),
        (
            lambda: velmoor.lines(0, 0, 1, 1, [5, -1]),
            OverflowError,
            "command 1: color = -1 does not fit the uint32 field color",
        ),
        (lambda: velmoor.discs([[0], [1]], [0, 2**40], 3, 1), OverflowError, "command 1: y = 1099511627776"),
        (lambda: velmoor.rects([0.5], 0, 1, 1, 0), TypeError, "x must hold integers"),
        (lambda: velmoor.rects([0, 1], [0, 1, 2], 1, 1, 0), velmoor.InvalidArgument, "do not broadcast"),
    ],
)
def test_a_vectorised_builder_names_the_command_and_argument_it_refuses(build, error, message):
    with pytest.raises(error, match=message):
        build()
