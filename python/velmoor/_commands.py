"""Command arguments of the CPU exports: a DRAW_COMMAND array or a list of
records, made into what the export reads; and the message for a command the
export refused."""

from __future__ import annotations

import struct
from typing import Any, Optional

import numpy as np

from ._arrays import records
from .errors import raise_for, refuse
from .records import DRAW_COMMAND, DrawCommand, DrawKind, commands as _commands_array

MAX_COMMANDS = 1_000_000

# One packed record per command of a short list of records: quicker than
# building a numpy array for a call or two of a few commands.
_PACKED_LIST_LIMIT = 32
_PACKERS = [struct.Struct("<" + "iiiiiIi" * n) for n in range(_PACKED_LIST_LIMIT + 1)]


def command_buffer(commands: Any, name: str = "commands") -> tuple[Any, int, Any]:
    """Address (or packed bytes), count and the records of a command argument:
    a :data:`~velmoor.DRAW_COMMAND` array, or a list or tuple of records."""
    if isinstance(commands, (list, tuple)):
        count = len(commands)
        if 0 < count <= _PACKED_LIST_LIMIT and all(type(item) is DrawCommand for item in commands):
            flat = [field for item in commands for field in item]
            return _PACKERS[count].pack(*flat), count, commands
        commands = _commands_array(commands)
    elif not isinstance(commands, np.ndarray):
        raise TypeError(f"{name} must be a DRAW_COMMAND array or a list of records, not {type(commands).__name__}")
    address, count, real = records(commands, name, DRAW_COMMAND, limit=MAX_COMMANDS, what="commands")
    return address, count, real


def unsupported_kind(listed: Any, name: str = "commands") -> Optional[str]:
    """The message for the first command of unsupported kind, or None."""
    if isinstance(listed, np.ndarray):
        kinds = listed["kind"]
        bad = np.flatnonzero((kinds < DrawKind.RECT) | (kinds > DrawKind.LINE))
        if not bad.size:
            return None
        index, kind = int(bad[0]), int(kinds[bad[0]])
    else:
        found = next(((i, item[0]) for i, item in enumerate(listed) if not 1 <= item[0] <= 3), None)
        if found is None:
            return None
        index, kind = found
    return f"{name}[{index}].kind is {kind}, not 1 (rect), 2 (disc) or 3 (line)"


def raise_for_commands(result: int, function: str, listed: Any) -> None:
    # Everything else was checked before the call: a refusal now is a command.
    message = unsupported_kind(listed) if result == 1 else None
    if message is not None:
        raise refuse(f"{message}; the commands before it are drawn")
    raise_for(result, function)
