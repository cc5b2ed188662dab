// What the wireframe scenes keep per thread between calls: the line batch
// handed to the window system in one call, the cube centres of the last cube
// field and the thread's reference to the shared cube table. Scene calls on different threads never share it, so it has no
// lock; it lives until the thread ends or the thread trims.
#pragma once

#include <cstdint>
#include <vector>

#include "common/cube_projection.h"
#include "raster/scenes/cube_projection_table_store.h"

namespace velmoor {

// Laid out like the window system's point record (x then y, two 32-bit
// integers) so the batch is passed to it without copying.
struct BatchPoint {
  int32_t x;
  int32_t y;
};

// Number of points of one polyline of the batch; always 2.
using BatchCount = uint32_t;

struct RasterThreadContext {
  // Size CubeCenters was computed for; -1 when not computed.
  int32_t cachedWidth = -1;
  int32_t cachedHeight = -1;
  // Line i runs from points[2i] to points[2i + 1]; counts[i] is 2.
  std::vector<BatchPoint> points;
  std::vector<BatchCount> counts;
  std::vector<CubeCenter> cubeCenters;
  // This thread's reference to the process's cube table.
  CubeTableHold cubeTable;
};

// The calling thread's context, created empty on first use.
RasterThreadContext& ThisThreadRasterContext() noexcept;

}  // namespace velmoor
