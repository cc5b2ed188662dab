"""Exceptions for the result codes the exports return."""

from __future__ import annotations

__all__ = [
    "VelmoorError",
    "InvalidArgument",
    "NoAdapter",
    "OverBudget",
    "GpuFailure",
    "FileInvalid",
]


class VelmoorError(Exception):
    """A native export returned a result code other than 0.

    ``VelmoorError(code)`` builds the subclass for that code, so
    ``VelmoorError(3)`` is an :class:`OverBudget`. A failure that carries no
    code (a window that could not be created) has ``code`` None.

    Parameters
    ----------
    code : int or None
        The result code the export returned.
    function : str, optional
        The name of the export that returned it.
    detail : str, optional
        What went wrong, where the binding itself found the fault.

    Attributes
    ----------
    code : int or None
    function : str or None
    """

    code: int | None = None
    meaning = "the call failed"

    def __new__(cls, code: int | None = None, function: str | None = None, detail: str | None = None) -> VelmoorError:
        if cls is VelmoorError and code in _BY_CODE:
            cls = _BY_CODE[code]
        return super().__new__(cls)

    def __init__(self, code: int | None = None, function: str | None = None, detail: str | None = None) -> None:
        if code is None:
            code = type(self).code
        self.code, self.function, self.detail = code, function, detail
        if detail is not None:
            text = detail
        elif function is not None and code is not None:
            text = f"{function} returned {code}: {_BY_CODE.get(code, type(self)).meaning}"
        else:
            text = function or f"result {code}: {_BY_CODE.get(code, type(self)).meaning}"
        super().__init__(text)

    def __reduce__(self):  # keeps the code, the export's name and the detail through pickling
        return (type(self), (self.code, self.function, self.detail))


class InvalidArgument(VelmoorError):
    """Result 1: an argument failed its check, a count or size is out of
    range, or a command or operation was refused."""

    code = 1
    meaning = "an argument failed its check, or a command or operation was refused"


class NoAdapter(VelmoorError):
    """Result 2: no usable GPU adapter."""

    code = 2
    meaning = "no usable GPU adapter"


class OverBudget(VelmoorError):
    """Result 3: the memory budget is 0 or below the GPU buffer bytes the call needs."""

    code = 3
    meaning = "the memory budget is 0 or below the GPU buffer bytes the call needs"


class GpuFailure(VelmoorError):
    """Result 4: a GPU, compiler or bring-up step failed, or an error was caught."""

    code = 4
    meaning = "a GPU, compiler or bring-up step failed"


class FileInvalid(VelmoorError):
    """Result 5: the tag index file cannot be opened or mapped, or fails its checks."""

    code = 5
    meaning = "the tag index file cannot be opened or mapped, or fails its header or size checks"


_BY_CODE: dict[int | None, type[VelmoorError]] = {
    cls.code: cls for cls in (InvalidArgument, NoAdapter, OverBudget, GpuFailure, FileInvalid)
}


def raise_for(code: int, function: str) -> None:
    """Raise the exception for a non-zero result ``code`` of ``function``."""
    raise VelmoorError(code, function)
