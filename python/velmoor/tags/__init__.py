"""Tag index files: writing them, and reading their masks without the GPU.

A tag index is a 32-byte little-endian header ("VMGI", version 1, record
count, record size 24) followed by 24-byte records: 16 bytes free for the
writer (an id here) and the record's ``uint64`` tag mask. The readers here
apply the same checks as the library's reader: only a regular file is
opened (a FIFO or a device is refused at once, never waited on), and its
header and size must agree. A missing file raises
:class:`~velmoor.FileMissing`, a :class:`FileNotFoundError`; every other
fault :class:`~velmoor.FileInvalid`, an :class:`OSError`; both name the file.

:func:`search` finds the best records of many files at once on the
processor's cores; :mod:`velmoor.tags.dask` spreads that search over a Dask
cluster (it needs Debian's ``python3-distributed``; ``import velmoor`` never
imports it).
"""

from __future__ import annotations

import io
import operator
import os
import secrets
import stat
import struct
from pathlib import Path
from typing import Any, NamedTuple, Optional, Sequence, Union

import numpy as np
import numpy.typing as npt

from ..errors import FileInvalid, file_invalid

__all__ = ["RECORD", "HIT", "IndexInfo", "write_index", "open_index", "index_info", "search"]

PathLike = Union[str, "os.PathLike[str]", bytes, "os.PathLike[bytes]"]

MAGIC = b"VMGI"
VERSION = 1
HEADER = struct.Struct("<4sI8xQI4x")  # magic, version, reserved, record count, record size, reserved
HEADER_SIZE = HEADER.size
RECORD_SIZE = 24
ID_SIZE = 16
MAX_RECORDS = 2**32 - 1

RECORD = np.dtype([("id", f"V{ID_SIZE}"), ("mask", "<u8")])
"""numpy dtype of one 24-byte record."""


class IndexInfo(NamedTuple):
    """What a tag index file's header says."""

    record_count: int
    file_size: int


def utf16_path(path: PathLike) -> bytes:
    """``path`` as the NUL-terminated UTF-16LE the library's exports take.

    Raises
    ------
    ValueError
        If the path holds a NUL or a character UTF-16 cannot hold.
    """
    text = os.fsdecode(os.fspath(path))
    if "\0" in text:
        raise ValueError("path holds a NUL character")
    try:
        return text.encode("utf-16-le") + b"\0\0"
    except UnicodeEncodeError as error:
        # Undecodable bytes of a POSIX name come back as lone surrogates.
        raise ValueError(f"path {text!r} cannot be passed as UTF-16: {error.reason}") from None


def _ids(ids: Any, count: int) -> npt.NDArray[Any]:
    if ids is None:
        return np.zeros(count, dtype=f"V{ID_SIZE}")
    if isinstance(ids, np.ndarray) and ids.dtype.kind in "SV":
        values = list(ids.tolist())
    else:
        values = list(ids)
    if len(values) != count:
        raise ValueError(f"{len(values)} ids for {count} masks")
    packed = np.zeros(count, dtype=f"S{ID_SIZE}")
    for i, value in enumerate(values):
        raw = value.encode("utf-8") if isinstance(value, str) else bytes(value)
        if len(raw) > ID_SIZE:
            raise ValueError(f"id {i} is {len(raw)} bytes long; an id holds at most {ID_SIZE}")
        packed[i] = raw
    return packed.view(f"V{ID_SIZE}")


def _masks(masks: Any) -> npt.NDArray[np.uint64]:
    if isinstance(masks, np.ndarray):
        if masks.dtype != np.uint64:
            raise TypeError(f"masks must have dtype uint64, not {masks.dtype}")
        array = masks
    else:
        values = [operator.index(v) for v in masks]
        if any(not 0 <= v <= 2**64 - 1 for v in values):
            raise OverflowError("every mask must fit in a uint64")
        array = np.array(values, dtype=np.uint64)
    if array.ndim != 1:
        raise ValueError(f"masks must be one-dimensional, not shape {array.shape}")
    if not 1 <= array.shape[0] <= MAX_RECORDS:
        raise ValueError(f"an index holds 1..{MAX_RECORDS} records, not {array.shape[0]}")
    return array


def write_index(path: PathLike, masks: npt.ArrayLike, ids: Optional[Sequence[Union[bytes, str]]] = None) -> None:
    """Write a tag index file of one record per mask.

    The file is written beside ``path`` under a temporary name and renamed
    over ``path`` once complete, so a failure leaves no partial file.

    Parameters
    ----------
    path : str or os.PathLike
        The file to write; an existing file is replaced.
    masks : numpy.ndarray or sequence of int
        ``uint64`` tag masks, 1..2**32 - 1 of them; bit b set means tag b.
    ids : sequence of bytes or str, optional
        One id of up to 16 bytes per record (str as UTF-8), stored in the
        record's free bytes and zero-padded; zeros when None.
    """
    mask_array = _masks(masks)
    records = np.empty(mask_array.shape[0], dtype=RECORD)
    records["id"] = _ids(ids, mask_array.shape[0])
    records["mask"] = mask_array
    target = Path(os.fsdecode(os.fspath(path)))
    header = HEADER.pack(MAGIC, VERSION, records.shape[0], RECORD_SIZE)
    flags = os.O_WRONLY | os.O_CREAT | os.O_EXCL | getattr(os, "O_BINARY", 0)
    while True:
        temporary = target.with_name(f".{target.name}.{secrets.token_hex(6)}.tmp")
        try:
            # 0o666 before the umask, as for any new file.
            descriptor = os.open(temporary, flags, 0o666)
            break
        except FileExistsError:
            continue
    try:
        with os.fdopen(descriptor, "wb") as stream:
            stream.write(header)
            stream.write(records.data)
            stream.flush()
            os.fsync(stream.fileno())
        os.replace(temporary, target)
    except BaseException:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise


def _path_text(path: PathLike) -> str:
    return os.fsdecode(os.fspath(path))


# Not O_NONBLOCK's "no waiting" for the reads: a regular file has none. It
# keeps the open itself from waiting for a writer, when the path is a FIFO.
_OPEN_FLAGS = os.O_RDONLY | getattr(os, "O_BINARY", 0) | getattr(os, "O_NONBLOCK", 0) | getattr(os, "O_CLOEXEC", 0)


def _open_regular(path: PathLike) -> tuple[int, int]:
    """A descriptor of ``path`` opened for reading, and the file's size;
    anything but a regular file is refused without waiting on it."""
    name = _path_text(path)
    try:
        descriptor = os.open(os.fspath(path), _OPEN_FLAGS)
    except OSError as error:
        raise file_invalid(name, f"cannot be opened: {error.strerror}", error) from None
    try:
        info = os.fstat(descriptor)
        if not stat.S_ISREG(info.st_mode):
            raise file_invalid(name, "is not a regular file")
    except BaseException:
        os.close(descriptor)
        raise
    return descriptor, info.st_size


def _check_header(header: bytes, size: int, name: str) -> int:
    # The checks and their order are the library reader's.
    if size < HEADER_SIZE or len(header) < HEADER_SIZE:
        raise file_invalid(name, "is shorter than a tag index header")
    magic, version, count, record_size = HEADER.unpack(header)
    if magic != MAGIC:
        raise file_invalid(name, f"is not a tag index (magic {magic!r})")
    if version != VERSION:
        raise file_invalid(name, f"has tag index version {version}, not {VERSION}")
    if record_size != RECORD_SIZE:
        raise file_invalid(name, f"has records of {record_size} bytes, not {RECORD_SIZE}")
    if not 1 <= count <= MAX_RECORDS:
        raise file_invalid(name, f"claims {count} records")
    if size != HEADER_SIZE + RECORD_SIZE * count:
        raise file_invalid(
            name, f"is {size} bytes, not the {HEADER_SIZE + RECORD_SIZE * count} its {count} records take"
        )
    return int(count)


def _read_exactly(stream: io.FileIO, buffer: memoryview, name: str) -> None:
    done = 0
    while done < len(buffer):
        got = stream.readinto(buffer[done:])
        if not got:
            raise file_invalid(name, "changed while it was read (it is shorter than its header says)")
        done += got


def index_info(path: PathLike) -> IndexInfo:
    """Read and check a tag index file's header.

    Raises
    ------
    FileMissing
        If there is no such file (a :class:`FileNotFoundError`).
    FileInvalid
        If the file cannot be opened or is not a regular file, or fails a
        header or size check.
    """
    descriptor, size = _open_regular(path)
    with io.FileIO(descriptor, "r") as stream:
        header = stream.read(HEADER_SIZE) or b""
    return IndexInfo(_check_header(header, size, _path_text(path)), size)


_CHUNK_RECORDS = 1 << 16  # records read at a time: 1.5 MB


def open_index(path: PathLike) -> npt.NDArray[np.uint64]:
    """The masks of a tag index file, read into a new ``uint64`` array in record order.

    The file is read, not mapped: it may change or shrink meanwhile without
    harm to the process (a map would crash it with SIGBUS), and a file
    that changed size while it was read is refused. The array is
    C-contiguous, so it goes to :func:`velmoor.gpu.score_tags` as it is.

    Raises
    ------
    FileMissing
        If there is no such file (a :class:`FileNotFoundError`).
    FileInvalid
        If the file cannot be opened or read, is not a regular file, fails
        a header or size check, or changed size while it was read.
    """
    name = _path_text(path)
    descriptor, size = _open_regular(path)
    with io.FileIO(descriptor, "r") as stream:
        header = stream.read(HEADER_SIZE) or b""
        count = _check_header(header, size, name)
        masks = np.empty(count, dtype=np.uint64)
        chunk = np.empty(min(count, _CHUNK_RECORDS), dtype=RECORD)
        try:
            for start in range(0, count, _CHUNK_RECORDS):
                part = chunk[: min(_CHUNK_RECORDS, count - start)]
                _read_exactly(stream, memoryview(part.view(np.uint8).data), name)
                masks[start : start + part.shape[0]] = part["mask"]
            if os.fstat(stream.fileno()).st_size != size:
                raise file_invalid(name, "changed size while it was read")
        except FileInvalid:
            raise
        except OSError as error:
            raise file_invalid(name, f"cannot be read: {error.strerror}", error) from None
    return masks


# The search needs the readers above; velmoor.tags.dask runs it on a cluster.
from ._search import HIT, merge, search  # noqa: E402
