"""The package version: the project's version, written into built packages."""

from __future__ import annotations

import re
from pathlib import Path


def _from_source_tree() -> str:
    # Run from a checkout: the version is the CMake project's.
    cmake_lists = Path(__file__).resolve().parents[2] / "CMakeLists.txt"
    try:
        match = re.search(r"project\(\s*Velmoor\b[^)]*\bVERSION\s+([0-9][0-9.]*)", cmake_lists.read_text())
    except OSError:
        match = None
    return match.group(1) if match else "0+unknown"


__version__ = _from_source_tree()
