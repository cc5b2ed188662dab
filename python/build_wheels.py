#!/usr/bin/python3
"""Build the velmoor wheels that bundle the native libraries, offline.

    build_wheels.py --out DIR [--version X.Y.Z] [--linux-libs DIR] [--windows-libs DIR] [--check]

For each library folder given, stages this package with the two libraries of
that platform in velmoor/_native/ and runs
``pip wheel --no-build-isolation --no-deps --no-index`` on it, giving
velmoor-<version>-py3-none-linux_x86_64.whl and
velmoor-<version>-py3-none-win_amd64.whl. Every wheel's listing and WHEEL
file are checked; --check also installs the Linux wheel into a throwaway
folder and draws a frame with the libraries it carries. The libraries are
stripped of their debug sections and symbols as they are copied in, as
CPack strips the archives (strip --strip-all: binutils' strip for Linux,
x86_64-w64-mingw32-strip for Windows); their exports stay. The version
defaults to the CMake project's.
"""

from __future__ import annotations

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

PACKAGE_SOURCE = Path(__file__).resolve().parent
STAGED = ["velmoor", "examples", "pyproject.toml", "setup.py", "README.md"]
STEMS = ["VelmoorRaster", "VelmoorGpu"]


def cmake_version() -> str:
    text = (PACKAGE_SOURCE.parent / "CMakeLists.txt").read_text()
    match = re.search(r"project\(\s*Velmoor\b[^)]*\bVERSION\s+([0-9][0-9.]*)", text)
    if not match:
        raise SystemExit("no project(Velmoor VERSION ...) in CMakeLists.txt: pass --version")
    return match.group(1)


def linux_library(folder: Path, stem: str) -> Path:
    # The SONAME, a versioned file, or the development name, as a build or
    # an install left them; the package's loader accepts each.
    for pattern in (f"lib{stem}.so.1", f"lib{stem}.so.1.*", f"lib{stem}.so"):
        found = sorted(path for path in folder.glob(pattern) if path.is_file())
        if found:
            return found[0]
    raise SystemExit(f"no lib{stem}.so[.1] in {folder}")


def windows_library(folder: Path, stem: str) -> Path:
    path = folder / f"{stem}.dll"
    if not path.is_file():
        raise SystemExit(f"no {path.name} in {folder}")
    return path


PLATFORMS = {
    "linux_x86_64": linux_library,
    "win_amd64": windows_library,
}
STRIP_TOOLS = {"linux_x86_64": "strip", "win_amd64": "x86_64-w64-mingw32-strip"}


def copy_stripped(library: Path, destination: Path, platform: str) -> None:
    """Copy ``library`` (the file itself, not a link) without its debug sections."""
    tool = shutil.which(STRIP_TOOLS[platform])
    if tool is None:
        raise SystemExit(f"no {STRIP_TOOLS[platform]} to strip {library.name} with (scripts/install-deps installs it)")
    subprocess.run([tool, "--strip-all", "-o", str(destination), str(library)], check=True)


def build_wheel(platform: str, library_folder: Path, version: str, out: Path, work: Path) -> Path:
    stage = work / platform
    for name in STAGED:
        source = PACKAGE_SOURCE / name
        if source.is_dir():
            shutil.copytree(source, stage / name, ignore=shutil.ignore_patterns("__pycache__", "_native"))
        else:
            shutil.copy2(source, stage / name)
    shutil.copy2(PACKAGE_SOURCE.parent / "LICENSE", stage / "LICENSE")
    native = stage / "velmoor" / "_native"
    native.mkdir()
    for stem in STEMS:
        library = PLATFORMS[platform](library_folder, stem)
        copy_stripped(library.resolve(), native / library.name, platform)
    environment = {**os.environ, "VELMOOR_VERSION": version, "VELMOOR_WHEEL_PLATFORM": platform}
    command = [sys.executable, "-m", "pip", "wheel", "--quiet", "--no-build-isolation", "--no-deps", "--no-index"]
    subprocess.run(command + ["--wheel-dir", str(out), str(stage)], env=environment, check=True, cwd=work)
    wheel = out / f"velmoor-{version}-py3-none-{platform}.whl"
    if not wheel.is_file():
        raise SystemExit(f"pip wrote no {wheel.name}")
    check_listing(wheel, [f"velmoor/_native/{path.name}" for path in native.iterdir()], platform)
    return wheel


def check_listing(wheel: Path, libraries: list[str], platform: str) -> None:
    with zipfile.ZipFile(wheel) as archive:
        names = archive.namelist()
        info = archive.read(next(name for name in names if name.endswith(".dist-info/WHEEL"))).decode()
    expected = {
        "velmoor/__init__.py",
        "velmoor/py.typed",
        "velmoor/_version.py",
        "velmoor/tags/__init__.py",
        *libraries,
    }
    data = f"velmoor-{wheel.name.split('-')[1]}.data/data/share/doc/velmoor/examples"
    expected |= {f"{data}/{path.name}" for path in (PACKAGE_SOURCE / "examples").glob("*.py")}
    expected.add(next(name for name in names if name.endswith(".dist-info/LICENSE")))
    missing = expected - set(names)
    if missing:
        raise SystemExit(f"{wheel.name} lacks {sorted(missing)}")
    if f"Tag: py3-none-{platform}" not in info or "Root-Is-Purelib: false" not in info:
        raise SystemExit(f"{wheel.name} has the wrong WHEEL file:\n{info}")


SMOKE_TEST = """
import velmoor, sys
pixels = velmoor.raster.new_surface(8, 8)
velmoor.raster.render_commands(pixels, velmoor.commands([velmoor.rect(2, 2, 3, 3, 0xFF8000)]), background=1)
assert pixels[3, 3] == 0xFF8000 and pixels[0, 0] == 1
assert velmoor.raster.library_path.startswith(sys.argv[1]), velmoor.raster.library_path
assert velmoor.__version__ == sys.argv[2], velmoor.__version__
"""


def check_install(wheel: Path, version: str, work: Path) -> None:
    target = work / "installed"
    pip_install = [
        sys.executable,
        "-m",
        "pip",
        "install",
        "--quiet",
        "--root-user-action=ignore",
        "--no-deps",
        "--no-index",
    ]
    subprocess.run(pip_install + ["--target", str(target), str(wheel)], check=True)
    environment = {key: value for key, value in os.environ.items() if key not in ("VELMOOR_LIBRARY_PATH", "PYTHONPATH")}
    environment["PYTHONPATH"] = str(target)
    subprocess.run(
        [sys.executable, "-c", SMOKE_TEST, str(target / "velmoor" / "_native"), version],
        env=environment,
        check=True,
        cwd=work,
    )


def main(argv: list[str] | None = None) -> list[Path]:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", type=Path, required=True, help="folder the wheels are written to")
    parser.add_argument("--version", help="package version (default: the CMake project's)")
    parser.add_argument("--linux-libs", type=Path, help="folder holding libVelmoorRaster.so and libVelmoorGpu.so")
    parser.add_argument("--windows-libs", type=Path, help="folder holding VelmoorRaster.dll and VelmoorGpu.dll")
    parser.add_argument("--check", action="store_true", help="install the Linux wheel in a throwaway folder and draw")
    arguments = parser.parse_args(argv)
    if not (arguments.linux_libs or arguments.windows_libs):
        parser.error("give --linux-libs, --windows-libs or both")
    version = arguments.version or cmake_version()
    arguments.out.mkdir(parents=True, exist_ok=True)
    out = arguments.out.resolve()
    wheels = []
    with tempfile.TemporaryDirectory(prefix="velmoor-wheels-") as scratch:
        work = Path(scratch)
        for platform, folder in (("linux_x86_64", arguments.linux_libs), ("win_amd64", arguments.windows_libs)):
            if folder is None:
                continue
            wheel = build_wheel(platform, folder.resolve(), version, out, work)
            if arguments.check and platform == "linux_x86_64":
                check_install(wheel, version, work)
            wheels.append(wheel)
            print(wheel)
    return wheels


if __name__ == "__main__":
    main()
