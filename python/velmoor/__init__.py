"""velmoor: numpy-first Python binding of VelmoorRaster and VelmoorGpu.

Pixel buffers are (height, width) ``uint32`` arrays of 0x00RRGGBB colours,
command lists are :data:`DRAW_COMMAND` arrays, tag sets ``uint64`` arrays.
The exports are called on those arrays in place, without copies, and a
result code other than 0 raises the :class:`VelmoorError` subclass for it.

Importing the package loads VelmoorRaster; :mod:`velmoor.gpu` loads
VelmoorGpu on its first call.

Command lists also come from the array builders :func:`rects`,
:func:`discs` and :func:`lines`, at numpy speed, or as plain lists of the
records :func:`rect`, :func:`disc` and :func:`line` make.

>>> import velmoor
>>> pixels = velmoor.raster.new_surface(64, 48)
>>> velmoor.raster.render_commands(pixels, [velmoor.rect(4, 4, 10, 10, (255, 128, 0))])
"""

from __future__ import annotations

from . import errors, records
from . import raster, gpu, tags  # noqa: F401  (raster loads the library)
from ._version import __version__
from .errors import *  # noqa: F401,F403
from .keys import Key
from .records import *  # noqa: F401,F403

__all__ = ["__version__", "raster", "gpu", "tags", "Key", *errors.__all__, *records.__all__]
