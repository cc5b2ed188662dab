// How a threaded render is cut up: how many threads draw, and into how many
// bands of whole rows the surface is split for them.
#pragma once

#include <cstdint>

#include "common/draw_command.h"

namespace velmoor::raster {

// Lists this long are sorted into the bands first (command_bins.h), by all
// threads together; a shorter list is read whole by every band.
inline constexpr uint32_t kBinnedFrom = 2048;

struct BandPlan {
  uint32_t threads;  // the calling thread and threads - 1 helpers
  uint32_t bands;    // 1 when the calling thread draws alone
  int32_t bandRows;  // every band but the last has this many rows
};

// `requested` is the caller's thread count (0: one per processor), never more
// than `processors`. A frame whose work would not keep more threads busy long
// enough to pay for waking them gets fewer, down to the calling thread alone.
BandPlan PlanBands(int32_t width, int32_t height, const DrawCommand* cmds, uint32_t commandCount, bool clear, uint32_t requested,
                   uint32_t processors);

}  // namespace velmoor::raster
