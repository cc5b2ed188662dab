import os
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path

import pytest

from conftest import PACKAGE_ROOT

sys.path.insert(0, str(PACKAGE_ROOT))
import build_wheels  # noqa: E402

WINDOWS_LIBRARIES = "VELMOOR_WINDOWS_LIBRARY_PATH"


def test_the_linux_wheel_carries_both_libraries_and_draws_from_an_install(tmp_path, library_folder):
    if sys.platform != "linux":
        pytest.skip("the Linux wheel is built from Linux libraries")
    (wheel,) = build_wheels.main(
        ["--out", str(tmp_path), "--linux-libs", str(library_folder), "--version", "9.8.7", "--check"]
    )
    assert wheel.name == "velmoor-9.8.7-py3-none-linux_x86_64.whl"
    names = zipfile.ZipFile(wheel).namelist()
    assert {n.rsplit("/", 1)[-1].split(".so")[0] for n in names if "/_native/" in n} == {
        "libVelmoorRaster",
        "libVelmoorGpu",
    }


def test_the_windows_wheel_carries_both_dlls(tmp_path):
    folder = os.environ.get(WINDOWS_LIBRARIES)
    if not folder or not (Path(folder) / "VelmoorRaster.dll").is_file():
        pytest.skip(f"{WINDOWS_LIBRARIES} names no folder with the Windows DLLs (no Windows build here)")
    (wheel,) = build_wheels.main(["--out", str(tmp_path), "--windows-libs", folder, "--version", "9.8.7"])
    assert wheel.name == "velmoor-9.8.7-py3-none-win_amd64.whl"
    names = zipfile.ZipFile(wheel).namelist()
    assert {"velmoor/_native/VelmoorRaster.dll", "velmoor/_native/VelmoorGpu.dll"} <= set(names)
    assert not [n for n in names if n.endswith(".so")]


def section_names(library):
    objdump = shutil.which("x86_64-w64-mingw32-objdump" if library.suffix == ".dll" else "objdump")
    if objdump is None:
        pytest.skip(f"no objdump here to read the sections of {library.name}")
    listing = subprocess.run([objdump, "-h", str(library)], capture_output=True, text=True, check=True).stdout
    return {line.split()[1] for line in listing.splitlines() if line.split()[:1] and line.split()[0].isdigit()}


def test_the_wheels_carry_their_libraries_stripped(tmp_path, library_folder):
    folders = {"--linux-libs": str(library_folder)} if sys.platform == "linux" else {}
    windows = os.environ.get(WINDOWS_LIBRARIES)
    if windows and (Path(windows) / "VelmoorRaster.dll").is_file():
        folders["--windows-libs"] = windows
    if not folders:
        pytest.skip("no libraries of either platform here")
    arguments = [part for option in folders.items() for part in option]
    for wheel in build_wheels.main(["--out", str(tmp_path), "--version", "9.8.7", *arguments]):
        with zipfile.ZipFile(wheel) as archive:
            for name in (n for n in archive.namelist() if "/_native/" in n):
                library = tmp_path / Path(name).name
                library.write_bytes(archive.read(name))
                sections = section_names(library)
                assert ".text" in sections and not {s for s in sections if s.startswith(".debug")}, name


def test_the_linux_wheel_installs_into_a_fresh_venv_with_its_examples(tmp_path, library_folder):
    if sys.platform != "linux":
        pytest.skip("the Linux wheel is built from Linux libraries")
    (wheel,) = build_wheels.main(["--out", str(tmp_path / "wheels"), "--linux-libs", str(library_folder)])
    venv = tmp_path / "env"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)], check=True)
    environment = {k: v for k, v in os.environ.items() if k not in ("VELMOOR_LIBRARY_PATH", "PYTHONPATH")}
    pip = [str(venv / "bin" / "python"), "-m", "pip", "install", "--quiet", "--no-index"]  # numpy: the system's
    subprocess.run([*pip, str(wheel)], check=True, env=environment)
    example = venv / "share" / "doc" / "velmoor" / "examples" / "first_png.py"
    ran = subprocess.run(
        [str(venv / "bin" / "python"), str(example), str(tmp_path / "first.png")],
        env=environment,
        cwd=tmp_path,
        capture_output=True,
        text=True,
    )
    assert ran.returncode == 0, ran.stderr
    assert (tmp_path / "first.png").stat().st_size > 1000
