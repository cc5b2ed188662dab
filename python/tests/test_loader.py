import shutil
import sys

import pytest

import velmoor
from velmoor import _lib

from conftest import PACKAGE_ROOT, run_python

DRAW = """
import velmoor
pixels = velmoor.raster.new_surface(2, 2)
velmoor.raster.clear(pixels, 7)
print(pixels[1, 1], velmoor.raster.library_path)
"""


def linux_only():
    if sys.platform == "win32":
        pytest.skip("the versioned names are those of Linux")


@pytest.mark.parametrize("name", ["libVelmoorRaster.so", "libVelmoorRaster.so.1", "libVelmoorRaster.so.1.0.0"])
def test_the_plain_and_the_versioned_library_names_load(tmp_path, library_folder, name):
    linux_only()
    shutil.copy(velmoor.raster.library_path, tmp_path / name)
    ran = run_python(DRAW, {"PYTHONPATH": str(PACKAGE_ROOT), "VELMOOR_LIBRARY_PATH": str(tmp_path)})
    assert ran.returncode == 0, ran.stderr
    assert ran.stdout.split() == ["7", str(tmp_path / name)]


def test_a_missing_library_is_an_import_error_that_says_where_it_looked(tmp_path):
    ran = run_python(
        "import velmoor",
        {"PYTHONPATH": str(PACKAGE_ROOT), "VELMOOR_LIBRARY_PATH": str(tmp_path), "LD_LIBRARY_PATH": ""},
    )
    if ran.returncode == 0:
        pytest.skip("a VelmoorRaster is installed system-wide here")
    assert "ImportError: velmoor: cannot load the VelmoorRaster library" in ran.stderr
    assert f"{tmp_path} (VELMOOR_LIBRARY_PATH)" in ran.stderr and str(_lib.NATIVE_FOLDER) in ran.stderr


def test_drawing_needs_no_gpu_library_and_the_gpu_one_loads_on_first_use(tmp_path):
    linux_only()
    shutil.copy(velmoor.raster.library_path, tmp_path)
    code = (
        DRAW
        + """
from velmoor import _lib
assert _lib.GPU.path is None
try:
    velmoor.gpu.probe()
except ImportError as error:
    print("gpu:", "VelmoorGpu" in str(error))
"""
    )
    ran = run_python(code, {"PYTHONPATH": str(PACKAGE_ROOT), "VELMOOR_LIBRARY_PATH": str(tmp_path)})
    if "gpu:" not in ran.stdout and ran.returncode == 0:
        pytest.skip("a VelmoorGpu is installed system-wide here")
    assert ran.returncode == 0, ran.stderr
    assert ran.stdout.split()[0] == "7" and ran.stdout.split()[-2:] == ["gpu:", "True"]


def test_a_library_that_is_there_but_does_not_load_is_named_not_skipped(tmp_path):
    linux_only()
    (tmp_path / "libVelmoorRaster.so").write_bytes(b"not a shared library")
    ran = run_python("import velmoor", {"PYTHONPATH": str(PACKAGE_ROOT), "VELMOOR_LIBRARY_PATH": str(tmp_path)})
    assert ran.returncode != 0
    assert f"velmoor: {tmp_path / 'libVelmoorRaster.so'} (VELMOOR_LIBRARY_PATH) does not load" in ran.stderr
