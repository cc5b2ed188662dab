import os
import shutil
import struct
import subprocess

import numpy as np
import pytest

import velmoor
from velmoor import tags


@pytest.fixture(scope="module")
def tags_tool(library_folder):
    tool = shutil.which("velmoor-tags", path=str(library_folder))
    if tool is None:
        pytest.skip(f"no velmoor-tags beside the libraries in {library_folder}")
    return tool


def test_the_written_index_reads_back_through_the_c_reader(tmp_path, tags_tool):
    path = tmp_path / "fruit.vmgi"
    masks = np.array([0b101 | 1 << 17, 0x8021, 0, 2**64 - 1], dtype=np.uint64)
    tags.write_index(path, masks, ids=["apple", b"pear", "0123456789abcdef", b""])
    shown = subprocess.run([tags_tool, "show", str(path)], capture_output=True, text=True, check=True).stdout
    rows = [line.split()[:3] for line in shown.splitlines()[2:]]
    assert rows == [
        ["0", "apple", "0x0000000000020005"],
        ["1", "pear", "0x0000000000008021"],
        ["2", "0123456789abcdef", "0x0000000000000000"],
        ["3", "-", "0xffffffffffffffff"],
    ]
    assert tags.index_info(path) == tags.IndexInfo(4, 32 + 4 * 24)
    np.testing.assert_array_equal(tags.open_index(path), masks)


def test_an_index_the_c_tool_wrote_reads_into_a_contiguous_array(tmp_path, tags_tool):
    (tmp_path / "in.txt").write_text("id=a 0 2 17\n3 4\n0x8000000000000001\n")
    subprocess.run(
        [tags_tool, "write", str(tmp_path / "in.txt"), str(tmp_path / "t.vmgi")], check=True, capture_output=True
    )
    masks = tags.open_index(tmp_path / "t.vmgi")
    assert type(masks) is np.ndarray and masks.dtype == np.uint64 and masks.flags.c_contiguous
    assert masks.tolist() == [0x20005, 0x18, 0x8000000000000001]


def header(magic=b"VMGI", version=1, count=2, record_size=24):
    return struct.pack("<4sI8xQI4x", magic, version, count, record_size)


BAD_FILES = {
    "header only": header(count=0),
    "shorter than a header": header()[:31],
    "one byte short": header() + bytes(47),
    "one byte long": header() + bytes(49),
    "version 2": header(version=2) + bytes(48),
    "record size 16": header(record_size=16) + bytes(32),
    "wrong magic": header(magic=b"VMGJ") + bytes(48),
    "2**32 records": header(count=2**32) + bytes(48),
}


@pytest.mark.parametrize("name", BAD_FILES)
def test_a_file_the_library_refuses_is_refused_here_too(tmp_path, name):
    path = tmp_path / "bad.vmgi"
    path.write_bytes(BAD_FILES[name])
    with pytest.raises(velmoor.FileInvalid):
        tags.open_index(path)
    with pytest.raises(velmoor.FileInvalid):
        tags.index_info(path)
    try:
        velmoor.gpu.top_tags(path, 1, 1)  # the library's reader refuses it before any GPU work
    except ImportError as error:
        pytest.skip(f"VelmoorGpu does not load here: {error}")
    except velmoor.FileInvalid:
        pass
    else:
        pytest.fail("the library read the file")


def test_reserved_bytes_are_ignored(tmp_path):
    path = tmp_path / "reserved.vmgi"
    raw = bytearray(header(count=1) + bytes(16) + struct.pack("<Q", 5))
    raw[8:16], raw[28:32] = b"\xff" * 8, b"\xff" * 4
    path.write_bytes(bytes(raw))
    assert tags.open_index(path).tolist() == [5]


def test_a_failed_write_leaves_the_old_file_and_no_temporary(tmp_path, monkeypatch):
    path = tmp_path / "kept.vmgi"
    tags.write_index(path, [1, 2, 3])
    before = path.read_bytes()

    def fail(*args):
        raise OSError("disk full")

    monkeypatch.setattr(os, "replace", fail)
    with pytest.raises(OSError, match="disk full"):
        tags.write_index(path, [4])
    assert path.read_bytes() == before and os.listdir(tmp_path) == ["kept.vmgi"]


@pytest.mark.parametrize(
    "masks, ids, error",
    [
        (np.array([1, 2], np.int64), None, TypeError),
        ([], None, ValueError),
        ([-1], None, OverflowError),
        ([1.5], None, TypeError),
        (np.ones((2, 2), np.uint64), None, ValueError),
        ([1, 2], ["a"], ValueError),
        ([1], [b"x" * 17], ValueError),
    ],
)
def test_write_index_refuses_what_an_index_cannot_hold(tmp_path, masks, ids, error):
    with pytest.raises(error):
        tags.write_index(tmp_path / "x.vmgi", masks, ids)
    assert os.listdir(tmp_path) == []


def test_a_new_index_gets_the_usual_permissions(tmp_path):
    path = tmp_path / "mode.vmgi"
    tags.write_index(path, [1])
    umask = os.umask(0)
    os.umask(umask)
    if os.name == "posix":
        assert path.stat().st_mode & 0o777 == 0o666 & ~umask
