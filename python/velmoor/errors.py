"""Exceptions for the result codes the exports return.

Each class also derives from the standard exception a Python caller would
catch for the same fault, so ``except ValueError`` or ``except OSError``
works as it does with any other library:

======================  ======  ==========================================
class                   code    also a
======================  ======  ==========================================
:class:`InvalidArgument`  1     :class:`ValueError`
:class:`NoAdapter`        2     :class:`RuntimeError`
:class:`OverBudget`       3     :class:`ValueError` (the budget is an
                                argument the caller chose; it says nothing
                                about the memory that is free)
:class:`GpuFailure`       4     :class:`RuntimeError`
:class:`FileInvalid`      5     :class:`OSError`
:class:`FileMissing`      5     :class:`FileNotFoundError` (and so a
                                :class:`FileInvalid` and an :class:`OSError`)
======================  ======  ==========================================

The binding checks what it can before it calls an export and then names the
argument, the command or the file at fault in the message; a refusal only
the library can see reads "<export> returned <code>: <meaning>".
"""

from __future__ import annotations

import errno as _errno
import os
from typing import Any, Optional

__all__ = [
    "VelmoorError",
    "InvalidArgument",
    "NoAdapter",
    "OverBudget",
    "GpuFailure",
    "FileInvalid",
    "FileMissing",
]


class VelmoorError(Exception):
    """A native export returned a result code other than 0, or the binding
    refused the call before making it.

    ``VelmoorError(code)`` builds the subclass for that code, so
    ``VelmoorError(3)`` is an :class:`OverBudget`. A failure that carries no
    code (a window that could not be created) has ``code`` None.

    Parameters
    ----------
    code : int or None
        The result code the export returned (or would have returned).
    function : str, optional
        The name of the export that returned it.
    detail : str, optional
        What went wrong, where the binding itself found the fault.

    Attributes
    ----------
    code : int or None
    function : str or None
    detail : str or None
    """

    code: Optional[int] = None
    meaning = "the call failed"

    def __new__(
        cls, code: Optional[int] = None, function: Optional[str] = None, detail: Optional[str] = None
    ) -> VelmoorError:
        if cls is VelmoorError and code in _BY_CODE:
            cls = _BY_CODE[code]
        return super().__new__(cls)

    def __init__(
        self, code: Optional[int] = None, function: Optional[str] = None, detail: Optional[str] = None
    ) -> None:
        if code is None:
            code = type(self).code
        self.code, self.function, self.detail = code, function, detail
        if detail is not None:
            text = detail
        elif function is not None and code is not None:
            text = f"{function} returned {code}: {_BY_CODE.get(code, type(self)).meaning}"
        else:
            text = function or f"result {code}: {_BY_CODE.get(code, type(self)).meaning}"
        self._text = text
        super().__init__(text)

    def __str__(self) -> str:
        # OSError would otherwise print "[Errno ...]" forms of its own.
        return self._text

    def __reduce__(self) -> tuple[Any, ...]:
        # Keeps the code, the export's name, the detail and any OSError
        # fields through pickling (a Dask worker's error reaches the client so).
        state = self.__dict__.copy()
        if isinstance(self, OSError):
            state.update(errno=self.errno, strerror=self.strerror, filename=self.filename)
        return (type(self), (self.code, self.function, self.detail), state)

    def __setstate__(self, state: Optional[dict[str, Any]]) -> None:
        for key, value in (state or {}).items():
            setattr(self, key, value)


class InvalidArgument(VelmoorError, ValueError):
    """Result 1: an argument failed its check, a count or size is out of
    range, or a command or operation was refused."""

    code = 1
    meaning = "an argument failed its check, or a command or operation was refused"


class NoAdapter(VelmoorError, RuntimeError):
    """Result 2: no usable GPU adapter."""

    code = 2
    meaning = "no usable GPU adapter"


class OverBudget(VelmoorError, ValueError):
    """Result 3: the memory budget is 0 or below the GPU buffer bytes the call needs.

    A :class:`ValueError`: the budget is the caller's own argument, and the
    error says nothing about how much memory is free.
    """

    code = 3
    meaning = "the memory budget is 0 or below the GPU buffer bytes the call needs"


class GpuFailure(VelmoorError, RuntimeError):
    """Result 4: a GPU, compiler or bring-up step failed, or an error was caught."""

    code = 4
    meaning = "a GPU, compiler or bring-up step failed"


class FileInvalid(VelmoorError, OSError):
    """Result 5: a tag index file cannot be opened or read, is not a regular
    file, fails its header or size checks, or changed while it was read.

    ``filename`` names the file when the binding found the fault.
    """

    code = 5
    meaning = "the tag index file cannot be opened or read, or fails its header or size checks"


class FileMissing(FileInvalid, FileNotFoundError):
    """Result 5 for a tag index file that does not exist: also a
    :class:`FileNotFoundError`, with ``errno`` ENOENT and ``filename`` the path."""


def file_invalid(path: str, reason: str, error: Optional[OSError] = None) -> FileInvalid:
    """The error for tag index file ``path``: :class:`FileMissing` when ``error``
    says it does not exist, else :class:`FileInvalid`; the message names the path."""
    missing = error is not None and (
        isinstance(error, FileNotFoundError) or getattr(error, "errno", None) == _errno.ENOENT
    )
    cls = FileMissing if missing else FileInvalid
    exception = cls(detail=f"{path!r}: {reason}")
    exception.filename = path
    if error is not None:
        exception.errno, exception.strerror = error.errno, error.strerror or os.strerror(error.errno or 0)
    return exception


_BY_CODE: dict[Optional[int], type[VelmoorError]] = {
    cls.code: cls for cls in (InvalidArgument, NoAdapter, OverBudget, GpuFailure, FileInvalid)
}


def raise_for(code: int, function: str) -> None:
    """Raise the exception for a non-zero result ``code`` of ``function``."""
    raise VelmoorError(code, function)


def refuse(detail: str) -> InvalidArgument:
    """An :class:`InvalidArgument` the binding found before calling the export."""
    return InvalidArgument(detail=detail)
