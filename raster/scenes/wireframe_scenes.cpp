/*
 * Turns a grid or a cube field into line endpoints in the thread's batch, which a separate draw
 * call then consumes. The matching check has to pass before a build, because the builders size
 * their arrays from the counts without testing them. Each builder reserves the whole batch first
 * and then overwrites every line, so nothing of an earlier scene remains. Cube fields combine
 * projections from the shared table with centres cached in the context.
 */
#include "raster/scenes/wireframe_scenes.h"

#include <new>

#include "common/saturating_int.h"
#include "raster/scenes/cube_projection_table_store.h"
#include "raster/scenes/line_batch.h"

namespace velmoor {
namespace {

// Recomputed only when the area or the count changes. The cached size is
// stored after the centres are complete, so a failed resize never leaves
// centres of one size marked as those of another.
bool UpdateCubeCenters(RasterThreadContext& context, int32_t width, int32_t height, int32_t count) noexcept {
  auto& centers = context.cubeCenters;
  const size_t cubes = static_cast<size_t>(count);
  if (context.cachedWidth == width && context.cachedHeight == height && centers.size() == cubes) return true;
  try {
    centers.resize(cubes);
  } catch (const std::bad_alloc&) {
    // The old centres survive a failed resize; -1 matches no checked width or height, so the next
    // call computes them afresh.
    context.cachedWidth = context.cachedHeight = -1;
    return false;
  }
  for (int32_t i = 0; i < count; ++i) centers[static_cast<size_t>(i)] = CubeCenterFor(i, width, height);
  context.cachedWidth = width;
  context.cachedHeight = height;
  return true;
}

}  // namespace

bool CheckGridArguments(const void* dc, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight) noexcept {
  if (dc == nullptr) return false;
  if (columns < 0) return false;
  if (rows < 0) return false;
  if (columns > kMaxGridCells) return false;
  if (rows > kMaxGridCells) return false;
  if (cellWidth < 0) return false;
  if (cellHeight < 0) return false;
  return true;
}

int32_t BuildGridBatch(RasterThreadContext& context, int32_t originX, int32_t originY, int32_t columns, int32_t rows, int32_t cellWidth,
                       int32_t cellHeight) noexcept {
  // 3 columns and 2 rows need 4 verticals and 3 horizontals, 7 lines; at the limit of 4096 each, n
  // is 8194.
  const int32_t n = columns + rows + 2;
  if (!ReserveLineBatch(context, n)) return -1;
  const int32_t right = SaturatingOffset(originX, columns, cellWidth);
  const int32_t bottom = SaturatingOffset(originY, rows, cellHeight);
  for (int32_t i = 0; i <= columns; ++i) {
    const int32_t x = SaturatingOffset(originX, i, cellWidth);
    SetBatchLine(context, i, x, originY, x, bottom);
  }
  for (int32_t j = 0; j <= rows; ++j) {
    const int32_t y = SaturatingOffset(originY, j, cellHeight);
    // Horizontals start right after the columns + 1 verticals, and the last one lands at index n -
    // 1.
    SetBatchLine(context, columns + 1 + j, originX, y, right, y);
  }
  return n;
}

bool CheckCubeFieldArguments(const void* dc, int32_t width, int32_t height, int32_t count) noexcept {
  if (dc == nullptr) return false;
  if (width < 1) return false;
  if (height < 1) return false;
  if (static_cast<uint32_t>(count) > static_cast<uint32_t>(kMaxCubes)) return false;
  return true;
}

int32_t BuildCubeFieldBatch(RasterThreadContext& context, int32_t width, int32_t height, int32_t count, int32_t frame) noexcept {
  const int32_t n = kCubeEdgeCount * count;
  if (!ReserveLineBatch(context, n)) return -1;
  // Filled also for count 0: the first cube field pays for it.
  const CubeProjectionEntries* table = EnsureCubeProjectionTable(context.cubeTable);
  if (table == nullptr) return -1;
  if (!UpdateCubeCenters(context, width, height, count)) return -1;

  const int angleStep = CubeAngleStep(frame);
  // Taken only after the reserve, which may move the storage. Each cube writes two points per
  // edge, so the loop ends exactly at the 2n reserved points.
  BatchPoint* point = context.points.data();
  for (int32_t i = 0; i < count; ++i) {
    const CubeProjectionEntry& entry = (*table)[CubeEntryIndex(angleStep, i)];
    const CubeCenter center = context.cubeCenters[static_cast<size_t>(i)];
    for (const CubeLine& line : CubeEdgeLines(entry, center)) {
      *point++ = {line.x1, line.y1};
      *point++ = {line.x2, line.y2};
    }
  }
  return n;
}

void TrimSceneStorage(RasterThreadContext& context) noexcept {
  ReleaseLineBatch(context);
  ReleaseCubeProjectionTable();
  // The store has dropped only its own reference; this thread's hold must go too before the
  // table's memory can be freed.
  context.cubeTable = CubeTableHold{};
  std::vector<CubeCenter>().swap(context.cubeCenters);
  context.cachedWidth = context.cachedHeight = -1;
}

}  // namespace velmoor
