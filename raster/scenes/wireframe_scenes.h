// The wireframe scenes up to the point where the window system draws them:
// the argument checks and the lines each scene puts into the calling thread's
// line batch. Drawing the batch is the platform's part (DrawLineBatch).
#pragma once

#include <cstdint>

#include "raster/scenes/raster_thread_context.h"

namespace velmoor {

inline constexpr int32_t kMaxGridCells = 4096;
inline constexpr int32_t kWireframePenWidth = 1;

// The grid's checks, in order: dc null, columns < 0, rows < 0, columns > 4096,
// rows > 4096, cellWidth < 0, cellHeight < 0.
bool CheckGridArguments(const void* dc, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight) noexcept;

// Puts the columns + rows + 2 grid lines into the batch (verticals first,
// then horizontals) and returns their number; -1 when memory ran out.
// Coordinates that leave the 32-bit range are pinned to it.
int32_t BuildGridBatch(RasterThreadContext& context, int32_t originX, int32_t originY, int32_t columns, int32_t rows, int32_t cellWidth,
                       int32_t cellHeight) noexcept;

// The cube field's checks, in order: dc null, width < 1, height < 1, count
// outside 0..256 (as unsigned, so negative counts fail).
bool CheckCubeFieldArguments(const void* dc, int32_t width, int32_t height, int32_t count) noexcept;

// Fills the process's cube table if needed (also for count 0), brings the
// thread's cube centres up to date and puts 12 lines per cube into the batch.
// Returns the number of lines; -1 when memory ran out.
int32_t BuildCubeFieldBatch(RasterThreadContext& context, int32_t width, int32_t height, int32_t count, int32_t frame) noexcept;

// A trim of the scene storage: the thread's batch and cube centres and the
// process's cube table are given back; all is rebuilt on next use.
void TrimSceneStorage(RasterThreadContext& context) noexcept;

}  // namespace velmoor
