// The rows of the buffer a Draw command can write, packed into one word:
// what the threaded renderer sorts commands into bands by.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/draw_command.h"

namespace velmoor::raster {

// Rows top .. bottom - 1 as (top << 16) | bottom, both within 0..16384; 0
// when the command can write nothing in the buffer. A superset of the rows
// it writes: its box, clipped to the buffer.
using CommandRows = uint32_t;
// An unsupported kind: the list stops there.
inline constexpr CommandRows kListStops = 0xFFFFFFFFu;

inline CommandRows RowsOfCommand(const DrawCommand& cmd, int32_t width, int32_t height) {
  int64_t left = cmd.x1, top = cmd.y1, right = 0, bottom = 0;  // [left, right) x [top, bottom)
  switch (cmd.kind) {
    case kDrawRect:
      right = left + cmd.x2, bottom = top + cmd.y2;
      break;
    case kDrawDisc:
      // The centre row of an even disc reaches one column past its square.
      right = left + cmd.x2 + 1, bottom = top + cmd.x2;
      break;
    case kDrawLine: {
      const int64_t rad = cmd.width > 0 ? cmd.width / 2 : 0;
      left = std::min(cmd.x1, cmd.x2) - rad, right = std::max(cmd.x1, cmd.x2) + rad + 1;
      top = std::min(cmd.y1, cmd.y2) - rad, bottom = std::max(cmd.y1, cmd.y2) + rad + 1;
      break;
    }
    default:
      return kListStops;
  }
  top = std::max<int64_t>(top, 0), bottom = std::min<int64_t>(bottom, height);
  if (top >= bottom || right <= 0 || left >= width || left >= right) return 0;
  return static_cast<CommandRows>(top) << 16 | static_cast<CommandRows>(bottom);
}

inline int32_t TopRow(CommandRows rows) { return static_cast<int32_t>(rows >> 16); }
inline int32_t EndRow(CommandRows rows) { return static_cast<int32_t>(rows & 0xFFFFu); }

// Whether the rows meet [top, bottom); never for kListStops.
inline bool RowsMeet(CommandRows rows, int32_t top, int32_t bottom) { return (TopRow(rows) < bottom) & (EndRow(rows) > top); }

}  // namespace velmoor::raster
