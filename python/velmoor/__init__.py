"""velmoor: numpy-first Python binding of VelmoorRaster and VelmoorGpu.

Pixel buffers are (height, width) ``uint32`` arrays of 0x00RRGGBB colours,
command lists are :data:`DRAW_COMMAND` arrays, tag sets ``uint64`` arrays.
The exports are called on those arrays in place, without copies, and a
result code other than 0 raises the :class:`VelmoorError` subclass for it.

Importing the package loads VelmoorRaster; :mod:`velmoor.gpu` loads
VelmoorGpu on its first call.

>>> import velmoor
>>> pixels = velmoor.raster.new_surface(64, 48)
>>> velmoor.raster.render_commands(pixels, velmoor.commands([velmoor.rect(4, 4, 10, 10, 0xFF8000)]))
"""

from __future__ import annotations

from . import raster, gpu, tags  # noqa: F401  (raster loads the library)
from ._version import __version__
from .errors import FileInvalid, GpuFailure, InvalidArgument, NoAdapter, OverBudget, VelmoorError
from .records import (
    DRAW_COMMAND,
    OPERATION,
    DrawKind,
    OperationKind,
    commands,
    disc,
    line,
    operation,
    operations,
    rect,
)

__all__ = [
    "__version__",
    "raster",
    "gpu",
    "tags",
    "VelmoorError",
    "InvalidArgument",
    "NoAdapter",
    "OverBudget",
    "GpuFailure",
    "FileInvalid",
    "DRAW_COMMAND",
    "OPERATION",
    "DrawKind",
    "OperationKind",
    "rect",
    "disc",
    "line",
    "commands",
    "operation",
    "operations",
]
