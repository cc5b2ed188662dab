// The rows of the buffer a Draw command can write, packed into one word so
// that every band of a threaded render can pass over the commands that
// cannot reach it at the cost of one comparison each.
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

inline bool RowsMeet(CommandRows rows, int32_t top, int32_t bottom) {
  return static_cast<int32_t>(rows >> 16)<bottom&& static_cast<int32_t>(rows & 0xFFFFu)> top;
}

// Storage for the rows of a list of commands, for the length of one call.
// Blocks are kept between calls for the next callers (as many as may call at
// once, up to a few), so steady frames allocate nothing; a thread-local
// block is avoided on purpose, because on some Windows runtimes one keeps
// the DLL loaded until its thread ends.
struct CommandRowsBlock;

class CommandRowsStorage {
 public:
  CommandRowsStorage() = default;
  CommandRowsStorage(const CommandRowsStorage&) = delete;
  CommandRowsStorage& operator=(const CommandRowsStorage&) = delete;
  ~CommandRowsStorage();  // gives the block back to the kept ones

  // Room for `count` rows, or null when there is no memory for it.
  CommandRows* Reserve(size_t count) noexcept;

 private:
  CommandRowsBlock* block_ = nullptr;
};

// Frees the kept blocks.
void ReleaseKeptCommandRows() noexcept;

}  // namespace velmoor::raster
