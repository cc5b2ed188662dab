import ctypes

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
    "record, expected",
    [
        (velmoor.rect(1, 2, 3, 4, 0x00FF8000), (1, 1, 2, 3, 4, 0x00FF8000, 0)),
        (velmoor.disc(-5, 6, 7, 0xFF), (2, -5, 6, 7, 0, 0xFF, 0)),
        (velmoor.line(1, 2, 3, 4, 5), (3, 1, 2, 3, 4, 5, 1)),
        (velmoor.line(1, 2, 3, 4, 5, width=-2), (3, 1, 2, 3, 4, 5, -2)),
        (velmoor.operation(velmoor.OperationKind.CUBE_FIELD, 10, -7, 1, 2, 3), (4, 10, -7, 1, 2, 3)),
        (velmoor.operation(1, 0, 0, 0xFFFFFF), (1, 0, 0, 0xFFFFFF, 0, 0)),
    ],
)
def test_builders_fill_the_record_fields(record, expected):
    assert tuple(record.tolist()) == expected


@pytest.mark.parametrize(
    "build, error",
    [
        (lambda: velmoor.rect(2**31, 0, 1, 1, 0), OverflowError),
        (lambda: velmoor.rect(0, 0, 1, 1, -1), OverflowError),
        (lambda: velmoor.disc(0, 0, 1, 2**32), OverflowError),
        (lambda: velmoor.line(0, 0, 1, 1.5, 0), TypeError),
        (lambda: velmoor.operation(1, 2**31, 0, 0), OverflowError),
        (lambda: velmoor.commands([(1, 2, 3)]), TypeError),
        (lambda: velmoor.commands([(1, 0, 0, 1, 1, 2**32, 0)]), OverflowError),
        (lambda: velmoor.commands([velmoor.operation(1, 1, 1, 1)]), TypeError),
    ],
)
def test_builders_refuse_values_the_record_cannot_hold(build, error):
    # ctypes and numpy would wrap these silently.
    with pytest.raises(error):
        build()


def test_commands_mixes_records_and_tuples_into_one_contiguous_array():
    built = velmoor.commands([velmoor.rect(0, 0, 1, 1, 5), (3, 0, 0, 9, 9, 7, 2), velmoor.disc(1, 1, 3, 1)])
    assert built.dtype == velmoor.DRAW_COMMAND and built.shape == (3,) and built.flags.c_contiguous
    assert built["kind"].tolist() == [1, 3, 2]
    assert velmoor.commands([]).shape == (0,)
    assert velmoor.operations([(5, 100, 1, 2, 3, 0)])["color_b"].tolist() == [3]


def test_an_error_is_built_for_its_code_and_survives_pickling():
    import pickle

    for code, cls in enumerate(
        [velmoor.InvalidArgument, velmoor.NoAdapter, velmoor.OverBudget, velmoor.GpuFailure, velmoor.FileInvalid], 1
    ):
        error = velmoor.VelmoorError(code, "VelmoorGpu_Thing")
        assert type(error) is cls and error.code == code and isinstance(error, velmoor.VelmoorError)
        assert "VelmoorGpu_Thing returned" in str(error)
        again = pickle.loads(pickle.dumps(error))
        assert type(again) is cls and again.code == code and str(again) == str(error)
    assert type(velmoor.VelmoorError(77)) is velmoor.VelmoorError
