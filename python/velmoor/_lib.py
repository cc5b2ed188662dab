"""Finding and loading the native libraries, and the C signatures of their exports.

Search order for each library: the folder named by ``VELMOOR_LIBRARY_PATH``,
the package's own ``_native/`` folder (where a wheel bundles the libraries),
then the system: the dynamic loader on Linux (the installed ``.so.1``), the
folders on ``PATH`` on Windows, searched here because ctypes no longer does.
VelmoorRaster is loaded when the package is imported; VelmoorGpu on the first
call that needs it, so a machine without a GPU driver can still draw on the
CPU. ctypes releases the GIL for the length of every export call.
"""

from __future__ import annotations

import ctypes
import os
import sys
import threading
from pathlib import Path
from types import SimpleNamespace
from typing import Any

LIBRARY_PATH_VARIABLE = "VELMOOR_LIBRARY_PATH"
NATIVE_FOLDER = Path(__file__).resolve().parent / "_native"

_u32, _i32, _u64, _ptr = ctypes.c_uint32, ctypes.c_int32, ctypes.c_uint64, ctypes.c_void_p

# name: (result type, argument types). Exports a loaded library lacks (the
# window exports before a platform has them, the GDI ones off Windows) are
# left out of its namespace; the Python wrappers test for them by name.
RASTER_EXPORTS: dict[str, tuple[type, list[type]]] = {
    "VelmoorRaster_Clear": (_u32, [_ptr, _i32, _i32, _u32]),
    "VelmoorRaster_RenderCommands": (_u32, [_ptr, _i32, _i32, _ptr, _i32, _u32, _i32]),
    "VelmoorRaster_RenderCommandsThreaded": (_u32, [_ptr, _i32, _i32, _ptr, _i32, _u32, _i32, _u32]),  # since 1.2
    "VelmoorRaster_Starfield": (_u32, [_ptr, _i32, _i32, _u32, _u32, _u32, _u32, _i32]),
    "VelmoorRaster_RectField": (_u32, [_ptr, _i32, _i32, _u32, _u32, _u32, _u32, _u32, _i32]),
    "VelmoorRaster_Swarm": (_u32, [_ptr, _i32, _i32, _u32, _u32, _u32, _u32, _i32]),
    "VelmoorRaster_Particles": (_u32, [_ptr, _i32, _i32, _u32, _i32, _u32, _u32, _u32, _i32]),
    # Window and frame loop
    "VelmoorRaster_CreateWindow": (_ptr, [_i32, _i32, _ptr]),
    "VelmoorRaster_DestroyWindow": (_u32, []),
    "VelmoorRaster_BeginFrame": (_u32, []),
    "VelmoorRaster_PumpMessages": (_u32, []),
    "VelmoorRaster_WindowShouldClose": (_u32, []),
    # Input and cursor
    "VelmoorRaster_IsKeyDown": (_u32, [_u32]),
    "VelmoorRaster_IsKeyPressed": (_u32, [_u32]),
    "VelmoorRaster_MouseDown": (_u32, []),
    "VelmoorRaster_MouseClicked": (_u32, []),
    "VelmoorRaster_MouseDeltaX": (_i32, []),
    "VelmoorRaster_MouseDeltaY": (_i32, []),
    "VelmoorRaster_MouseX": (_i32, []),
    "VelmoorRaster_MouseY": (_i32, []),
    "VelmoorRaster_SetCursorHidden": (_u32, [_i32]),
    "VelmoorRaster_SetCursorLocked": (_u32, [_i32]),
    # Presentation
    "VelmoorRaster_Present": (_u32, [_ptr, _ptr, _ptr, _i32, _i32, _u32, _i32]),
    "VelmoorRaster_SetPresentationMode": (_u32, [_i32]),
    # Drawing through a device context
    "VelmoorRaster_Grid": (_u32, [_ptr, _i32, _i32, _i32, _i32, _i32, _i32, _u32]),
    "VelmoorRaster_CubeField": (_u32, [_ptr, _i32, _i32, _i32, _i32, _u32]),
    "VelmoorRaster_StarfieldCubeField": (
        _u32,
        [_ptr, _ptr, _i32, _i32, _u32, _u32, _u32, _i32, _i32, _u32, _u32, _i32],
    ),
    "VelmoorRaster_RenderGdiCommands": (_u32, [_ptr, _i32, _i32, _ptr, _ptr, _i32, _u32, _i32]),
    "VelmoorRaster_Trim": (_u32, []),
}

GPU_EXPORTS: dict[str, tuple[type, list[type]]] = {
    "VelmoorGpu_Probe": (_u32, [_ptr, _ptr, _u32]),
    "VelmoorGpu_TrimRenderContext": (_u32, []),
    "VelmoorGpu_RenderCommands": (_u32, [_ptr, _u32, _u32, _u32, _u32, _ptr, _u64]),
    "VelmoorGpu_RenderOperations": (_u32, [_ptr, _u32, _ptr, _u32, _u32, _u32, _u32, _ptr, _u64]),
    "VelmoorGpu_ScoreTags": (_u32, [_ptr, _u32, _u64, _ptr, _u64]),
    "VelmoorGpu_TopTags": (_u32, [_ptr, _u64, _u32, _ptr, _ptr, _ptr, _u64]),
    # Since 1.2
    "VelmoorGpu_SearchTagFiles": (_u32, [_ptr, _u32, _u64, _u32, _u32, _ptr, _ptr, _ptr]),
}

REQUIRED = {
    "VelmoorRaster": [
        "VelmoorRaster_Clear",
        "VelmoorRaster_RenderCommands",
        "VelmoorRaster_Starfield",
        "VelmoorRaster_RectField",
        "VelmoorRaster_Swarm",
        "VelmoorRaster_Particles",
    ],
    # The exports of 1.0; the wrappers of later ones check for them by name.
    "VelmoorGpu": [
        "VelmoorGpu_Probe",
        "VelmoorGpu_TrimRenderContext",
        "VelmoorGpu_RenderCommands",
        "VelmoorGpu_RenderOperations",
        "VelmoorGpu_ScoreTags",
        "VelmoorGpu_TopTags",
    ],
}


def file_names(stem: str) -> list[str]:
    """The file names a library may have here, preferred first."""
    if sys.platform == "win32":
        return [f"{stem}.dll"]
    # The SONAME first, then the development link; a versioned file alone
    # is found by the folder search below.
    return [f"lib{stem}.so.1", f"lib{stem}.so"]


def _candidates_in(folder: Path, stem: str) -> list[Path]:
    found = [folder / name for name in file_names(stem)]
    if sys.platform != "win32":
        found += sorted(folder.glob(f"lib{stem}.so.1.*"))
    return [path for path in found if path.is_file()]


_dll_directories: list[object] = []  # handles of os.add_dll_directory, kept open


def _open(path: Path | str) -> ctypes.CDLL:
    if sys.platform == "win32" and isinstance(path, Path):
        # The library's own folder, for anything that sits beside it.
        _dll_directories.append(os.add_dll_directory(str(path.parent)))
    return ctypes.CDLL(str(path))


def _search_folders() -> list[tuple[str, Path]]:
    folders = []
    override = os.environ.get(LIBRARY_PATH_VARIABLE)
    if override:
        folders.append((LIBRARY_PATH_VARIABLE, Path(override).absolute()))
    folders.append(("the package", NATIVE_FOLDER))
    if sys.platform == "win32":
        folders += [("PATH", Path(entry)) for entry in os.environ.get("PATH", "").split(os.pathsep) if entry]
    return folders


def find_and_load(stem: str) -> tuple[ctypes.CDLL, str]:
    """Load library ``stem`` ("VelmoorRaster" or "VelmoorGpu").

    Returns
    -------
    (ctypes.CDLL, str)
        The library and the file it was loaded from.

    Raises
    ------
    ImportError
        Naming every place looked in, or the file found that did not load.
    """
    looked: list[str] = []
    for origin, folder in _search_folders():
        candidates = _candidates_in(folder, stem)
        if not candidates:
            looked.append(f"{folder} ({origin}): no {' or '.join(file_names(stem))}")
            continue
        # A library that is there but does not load is an error, not a miss:
        # going on would quietly use another one.
        try:
            return _open(candidates[0]), str(candidates[0])
        except OSError as error:
            raise ImportError(f"velmoor: {candidates[0]} ({origin}) does not load: {error}") from error
    for name in file_names(stem):
        try:
            library = _open(name)
            return library, getattr(library, "_name", name)
        except OSError as error:
            looked.append(f"system loader, {name}: {error}")
    places = "\n  ".join(looked)
    raise ImportError(
        f"velmoor: cannot load the {stem} library. Set {LIBRARY_PATH_VARIABLE} to the folder that holds it."
        f" Looked in:\n  {places}"
    )


def bind(library: ctypes.CDLL, exports: dict[str, tuple[type, list[type]]]) -> SimpleNamespace:
    """The exports ``library`` has, with their C signatures set."""
    functions = SimpleNamespace()
    for name, (result, arguments) in exports.items():
        try:
            function = getattr(library, name)
        except AttributeError:
            continue
        function.restype = result
        function.argtypes = arguments
        setattr(functions, name, function)
    return functions


def export(library: "NativeLibrary", name: str) -> Any:
    """Export ``name`` of ``library``, or ImportError naming the file that lacks it."""
    function = getattr(library.functions(), name, None)
    if function is None:
        raise ImportError(f"velmoor: {library.path} has no {name} (a library older than this package)")
    return function


class NativeLibrary:
    """One library, loaded on first use and then kept for the process."""

    def __init__(self, stem: str, exports: dict[str, tuple[type, list[type]]]) -> None:
        self.stem = stem
        self._exports = exports
        self._lock = threading.Lock()
        self._functions: SimpleNamespace | None = None
        self.path: str | None = None

    def functions(self) -> SimpleNamespace:
        """The bound exports, loading the library first if need be."""
        functions = self._functions
        if functions is not None:
            return functions
        with self._lock:
            if self._functions is None:
                library, path = find_and_load(self.stem)
                functions = bind(library, self._exports)
                missing = [name for name in REQUIRED[self.stem] if not hasattr(functions, name)]
                if missing:
                    raise ImportError(f"velmoor: {path} lacks the exports {', '.join(missing)}")
                self.path, self._functions = path, functions
            return self._functions


RASTER = NativeLibrary("VelmoorRaster", RASTER_EXPORTS)
GPU = NativeLibrary("VelmoorGpu", GPU_EXPORTS)
