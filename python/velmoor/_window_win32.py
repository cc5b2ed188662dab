"""The device contexts a present needs on Windows, made and released here so
that a :class:`velmoor.raster.Window` takes a plain pixel array.

The export copies from a source device context with the image selected
into it: here a memory device context holding a top-down 32-bit DIB
section (BI_RGB: the bytes B, G, R, X of a 0x00RRGGBB pixel), grown when a
larger image comes and never handed out, so no array outlives the bitmap
behind it. The window's own device context is got and released around
every present.
"""

from __future__ import annotations

import ctypes
from typing import Any, Callable, Optional

import numpy as np
import numpy.typing as npt

from .errors import VelmoorError

_BI_RGB = 0
_DIB_RGB_COLORS = 0


class _BitmapInfoHeader(ctypes.Structure):
    _fields_ = [
        ("biSize", ctypes.c_uint32),
        ("biWidth", ctypes.c_int32),
        ("biHeight", ctypes.c_int32),
        ("biPlanes", ctypes.c_uint16),
        ("biBitCount", ctypes.c_uint16),
        ("biCompression", ctypes.c_uint32),
        ("biSizeImage", ctypes.c_uint32),
        ("biXPelsPerMeter", ctypes.c_int32),
        ("biYPelsPerMeter", ctypes.c_int32),
        ("biClrUsed", ctypes.c_uint32),
        ("biClrImportant", ctypes.c_uint32),
    ]


class _BitmapInfo(ctypes.Structure):
    _fields_ = [("bmiHeader", _BitmapInfoHeader), ("bmiColors", ctypes.c_uint32 * 3)]


def _system_libraries() -> tuple[Any, Any]:
    """user32 and gdi32 with the signatures used here."""
    windll = getattr(ctypes, "WinDLL")
    user32, gdi32 = windll("user32"), windll("gdi32")
    handle, pointer = ctypes.c_void_p, ctypes.c_void_p
    signatures = {
        (user32, "GetDC"): (handle, [handle]),
        (user32, "ReleaseDC"): (ctypes.c_int, [handle, handle]),
        (gdi32, "CreateCompatibleDC"): (handle, [handle]),
        (gdi32, "DeleteDC"): (ctypes.c_int, [handle]),
        (gdi32, "CreateDIBSection"): (
            handle,
            [handle, ctypes.POINTER(_BitmapInfo), ctypes.c_uint, ctypes.POINTER(pointer), handle, ctypes.c_uint32],
        ),
        (gdi32, "SelectObject"): (handle, [handle, handle]),
        (gdi32, "DeleteObject"): (ctypes.c_int, [handle]),
        (gdi32, "GdiFlush"): (ctypes.c_int, []),
    }
    for (library, name), (result, arguments) in signatures.items():
        function = getattr(library, name)
        function.restype, function.argtypes = result, arguments
    return user32, gdi32


class ImageDeviceContext:
    """A memory device context holding a bitmap the image is copied into."""

    def __init__(self, libraries: Optional[tuple[Any, Any]] = None) -> None:
        self._libraries = libraries
        self._dc: Optional[int] = None
        self._bitmap: Optional[int] = None
        self._previous: Optional[int] = None
        self._bits = 0
        self._size = (0, 0)

    def _gdi(self) -> tuple[Any, Any]:
        if self._libraries is None:
            self._libraries = _system_libraries()
        return self._libraries

    def _fit(self, width: int, height: int) -> None:
        if self._bitmap is not None and self._size == (width, height):
            return
        user32, gdi32 = self._gdi()
        if self._dc is None:
            self._dc = gdi32.CreateCompatibleDC(None)
            if not self._dc:
                self._dc = None
                raise VelmoorError(None, detail="CreateCompatibleDC failed: no device context for the image")
        info = _BitmapInfo()
        header = info.bmiHeader
        header.biSize = ctypes.sizeof(_BitmapInfoHeader)
        header.biWidth, header.biHeight = width, -height  # negative: row 0 at the top, as in the array
        header.biPlanes, header.biBitCount, header.biCompression = 1, 32, _BI_RGB
        bits = ctypes.c_void_p()
        bitmap = gdi32.CreateDIBSection(self._dc, ctypes.byref(info), _DIB_RGB_COLORS, ctypes.byref(bits), None, 0)
        if not bitmap or not bits.value:
            if bitmap:
                gdi32.DeleteObject(bitmap)
            raise VelmoorError(None, detail=f"CreateDIBSection failed for a {width} x {height} image")
        previous = gdi32.SelectObject(self._dc, bitmap)
        if self._bitmap is None:
            self._previous = previous  # the device context's own bitmap, selected back on release
        else:
            gdi32.DeleteObject(self._bitmap)
        self._bitmap, self._bits, self._size = bitmap, bits.value, (width, height)

    def present(
        self,
        window: int,
        image: npt.NDArray[np.uint32],
        clear_address: Any,
        background: int,
        clear: int,
        export: Callable[..., int],
    ) -> int:
        """Copy ``image`` into the bitmap and present it into ``window``'s device context."""
        height, width = image.shape
        self._fit(width, height)
        user32, gdi32 = self._gdi()
        gdi32.GdiFlush()  # GDI is done with the bitmap before it is written
        ctypes.memmove(self._bits, image.ctypes.data, image.nbytes)
        target = user32.GetDC(window)
        if not target:
            raise VelmoorError(None, detail="GetDC failed: the window has no device context")
        try:
            return int(export(target, self._dc, clear_address, width, height, background, clear))
        finally:
            user32.ReleaseDC(window, target)

    def release(self) -> None:
        """Select the original bitmap back, then delete the bitmap and the device context."""
        if self._dc is None:
            return
        _, gdi32 = self._gdi()
        if self._bitmap is not None:
            gdi32.SelectObject(self._dc, self._previous)
            gdi32.DeleteObject(self._bitmap)
        gdi32.DeleteDC(self._dc)
        self._dc = self._bitmap = self._previous = None
        self._bits, self._size = 0, (0, 0)
