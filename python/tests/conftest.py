"""Shared fixtures. The suite runs against the libraries named by
VELMOOR_LIBRARY_PATH (scripts/test points it at build/linux/bin)."""

from __future__ import annotations

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import pytest

# Mesa's shader cache goes here rather than into the user's home.
os.environ.setdefault("XDG_CACHE_HOME", str(Path(tempfile.gettempdir()) / "velmoor-python-tests-cache"))

PACKAGE_ROOT = Path(__file__).resolve().parents[1]

import velmoor  # noqa: E402
from velmoor import _lib  # noqa: E402


@pytest.fixture(scope="session")
def gpu() -> velmoor.gpu.Adapter:
    """The adapter; GPU tests skip, saying why, where there is none."""
    try:
        return velmoor.gpu.probe()
    except ImportError as error:
        pytest.skip(f"VelmoorGpu does not load here: {error}")
    except velmoor.NoAdapter:
        pytest.skip("no GPU adapter (not even a software one)")


@pytest.fixture(scope="session")
def library_folder() -> Path:
    """The folder the raster library was loaded from."""
    return Path(velmoor.raster.library_path).resolve().parent


def run_python(code: str, env: dict[str, str], *arguments: str) -> subprocess.CompletedProcess:
    """Run ``code`` (or, with ``code`` "", the script ``arguments[0]``) in a fresh interpreter,
    with ``env`` added to this environment less its VELMOOR_LIBRARY_PATH and PYTHONPATH."""
    base = {key: value for key, value in os.environ.items() if key not in ("VELMOOR_LIBRARY_PATH", "PYTHONPATH")}
    command = [sys.executable, *(["-c", code] if code else []), *arguments]
    return subprocess.run(command, env={**base, **env}, capture_output=True, text=True, timeout=300)


@pytest.fixture
def display(monkeypatch):
    """A private Xvfb on a display it picks itself, stopped by its PID."""
    if sys.platform == "win32" or not hasattr(velmoor.raster, "create_window"):
        pytest.skip("the loaded library has no X11 window exports")
    if shutil.which("Xvfb") is None:
        pytest.skip("no Xvfb here to open a window on")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24", "-nolisten", "tcp"],
        pass_fds=(write_end,),
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        server.kill()
        server.wait()
        pytest.skip("Xvfb did not start")
    monkeypatch.setenv("DISPLAY", f":{number}")
    yield f":{number}"
    velmoor.raster.destroy_window()
    server.terminate()
    server.wait()


@pytest.fixture(scope="session")
def searchable():
    """Tests of the tag search skip, saying why, where the GPU library lacks it."""
    try:
        functions = _lib.GPU.functions()
    except ImportError as error:
        pytest.skip(f"VelmoorGpu does not load here: {error}")
    if not hasattr(functions, "VelmoorGpu_SearchTagFiles"):
        pytest.skip(f"{_lib.GPU.path} has no VelmoorGpu_SearchTagFiles")
