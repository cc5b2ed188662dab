"""Arguments a careless or hostile caller hands the binding: a FIFO where a
tag index should be, array subclasses whose shape lies, a file that shrinks
under the reader. None may block, write out of bounds or crash the process."""

import os
import subprocess
import sys

import numpy as np
import pytest

import velmoor
from velmoor import tags

from conftest import PACKAGE_ROOT


def fresh_python(code, library_folder, timeout=60):
    environment = {key: value for key, value in os.environ.items() if key != "PYTHONPATH"}
    environment.update(PYTHONPATH=str(PACKAGE_ROOT), VELMOOR_LIBRARY_PATH=str(library_folder))
    return subprocess.run(
        [sys.executable, "-c", code], env=environment, capture_output=True, text=True, timeout=timeout
    )


FIFO_CALLS = """
import velmoor
path = {path!r}
for name, call in [
    ("index_info", lambda: velmoor.tags.index_info(path)),
    ("open_index", lambda: velmoor.tags.open_index(path)),
    ("top_tags", lambda: velmoor.gpu.top_tags(path, 1, 4)),
]:
    try:
        call()
        print(name, "read it")
    except velmoor.FileInvalid as error:
        print(name, "refused:", error)
"""


def test_a_fifo_is_refused_at_once_not_waited_on(tmp_path, library_folder):
    if not hasattr(os, "mkfifo"):
        pytest.skip("no FIFOs on this system")
    fifo = tmp_path / "tags.vmgi"
    os.mkfifo(fifo)
    try:
        ran = fresh_python(FIFO_CALLS.format(path=str(fifo)), library_folder, timeout=30)
    except subprocess.TimeoutExpired:
        pytest.fail("a call waited for a writer on the FIFO")
    assert ran.returncode == 0, ran.stderr
    lines = ran.stdout.splitlines()
    assert [line.split()[:2] for line in lines] == [
        ["index_info", "refused:"],
        ["open_index", "refused:"],
        ["top_tags", "refused:"],
    ]
    assert all(f"{str(fifo)!r}: is not a regular file" in line for line in lines)


def lying(array, shape):
    """``array`` as an ndarray subclass whose shape property says ``shape``."""

    class LyingShape(np.ndarray):
        @property
        def shape(self):
            return shape

    return array.view(LyingShape)


def test_a_lying_shape_cannot_make_a_clear_write_past_the_array():
    backing = np.zeros(64, np.uint32)
    pixels = lying(backing[:4].reshape(2, 2), (4, 8))
    velmoor.raster.clear(pixels, 0x123456)
    assert (backing[:4] == 0x123456).all() and not backing[4:].any()


def test_a_lying_shape_cannot_make_the_gpu_write_past_out_or_read_past_the_masks(gpu):
    backing = np.zeros(64, np.uint32)
    out = lying(backing[:4].reshape(2, 2), (4, 8))
    commands = velmoor.commands([velmoor.rect(0, 0, 8, 4, 0xFF)])
    with pytest.raises(velmoor.InvalidArgument, match=r"out has shape \(2, 2\)"):
        velmoor.gpu.render_commands(commands, 8, 4, 0, out=out)
    assert not backing.any()

    mask_backing = np.full(64, 0xFF, np.uint64)
    score_backing = np.zeros(64, np.uint32)
    masks, scores = lying(mask_backing[:3], (40,)), lying(score_backing[:3], (40,))
    assert velmoor.gpu.score_tags(masks, 0xF, out=scores) is scores
    assert score_backing[:3].tolist() == [4, 4, 4] and not score_backing[3:].any()
    assert velmoor.gpu.score_tags(masks, 0xF).shape == (3,)


SHRINK_AFTER_OPEN = """
import os, sys, numpy as np, velmoor
path = sys.argv[1]
velmoor.tags.write_index(path, np.arange(1, 200_001, dtype=np.uint64))
masks = velmoor.tags.open_index(path)
os.truncate(path, 32)
print(int(masks.sum()))
"""


def test_an_index_that_shrinks_after_open_index_leaves_the_masks_readable(tmp_path, library_folder):
    code = SHRINK_AFTER_OPEN.replace("sys.argv[1]", repr(str(tmp_path / "shrinks.vmgi")))
    ran = fresh_python(code, library_folder)
    assert ran.returncode == 0, f"the process died ({ran.returncode}): {ran.stderr}"
    assert ran.stdout.split() == [str(200_000 * 200_001 // 2)]


def test_an_index_that_shrinks_while_it_is_read_is_refused(tmp_path, monkeypatch):
    path = tmp_path / "shrinking.vmgi"
    tags.write_index(path, np.arange(1, 100_001, dtype=np.uint64))
    checked = tags._check_header

    def check_then_shrink(header, size, name):
        count = checked(header, size, name)
        os.truncate(path, size - 24 * 70_000)  # between the header check and the read
        return count

    monkeypatch.setattr(tags, "_check_header", check_then_shrink)
    with pytest.raises(velmoor.FileInvalid, match="changed while it was read"):
        tags.open_index(path)
