// The line batch: every line of one scene, collected so the whole scene is
// drawn by a single window-system call.
#pragma once

#include <cstdint>

#include "raster/scenes/raster_thread_context.h"

namespace velmoor {

// Sets the batch to exactly n lines (n >= 0): 2n points, new ones zero, and n
// counts, each 2. Storage is kept when the batch shrinks. False when memory
// for growth could not be obtained; the batch is then unchanged.
bool ReserveLineBatch(RasterThreadContext& context, int32_t n) noexcept;

// Line i (below the reserved n) from (x1, y1) to (x2, y2).
inline void SetBatchLine(RasterThreadContext& context, int32_t i, int32_t x1, int32_t y1, int32_t x2, int32_t y2) noexcept {
  BatchPoint* line = context.points.data() + 2 * static_cast<size_t>(i);
  line[0] = {x1, y1};
  line[1] = {x2, y2};
}

// Empties the batch and gives its storage back.
void ReleaseLineBatch(RasterThreadContext& context) noexcept;

}  // namespace velmoor
