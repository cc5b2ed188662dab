// The wireframe scenes' argument checks and the lines they put into the
// calling thread's batch, before any window-system call.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

#include "common/cube_projection.h"
#include "raster/scenes/cube_projection_table_store.h"
#include "raster/scenes/line_batch.h"
#include "raster/scenes/raster_thread_context.h"
#include "raster/scenes/wireframe_scenes.h"

namespace velmoor {
namespace {

// Builds line batches in a RasterThreadContext and reads them back as Line values, so that whole
// batches can be compared with expected lists. A batch is a pair of parallel arrays: points holds
// two entries per line and counts holds one. The end points keep their order, so a line drawn the
// other way round is not equal. Most batch tests use a context of their own, while the trim tests
// use the calling thread's. The cube projection table is shared by the process, so a test that
// depends on its state must first release or fill it.
struct Line {
  int32_t x1, y1, x2, y2;
  bool operator==(const Line&) const = default;
};

// GoogleTest finds this operator through the namespace of Line and uses it to print the lines of a
// failed comparison.
std::ostream& operator<<(std::ostream& out, const Line& l) {
  return out << "(" << l.x1 << "," << l.y1 << ")->(" << l.x2 << "," << l.y2 << ")";
}

// The first n lines of the batch; every count must be 2.
std::vector<Line> BatchLines(const RasterThreadContext& context, int32_t n) {
  EXPECT_EQ(context.counts.size(), static_cast<size_t>(n));
  EXPECT_EQ(context.points.size(), 2 * static_cast<size_t>(n));
  std::vector<Line> lines;
  for (int32_t i = 0; i < n; ++i) {
    EXPECT_EQ(context.counts[static_cast<size_t>(i)], 2u) << "line " << i;
    const BatchPoint a = context.points[2 * static_cast<size_t>(i)];
    const BatchPoint b = context.points[2 * static_cast<size_t>(i) + 1];
    lines.push_back({a.x, a.y, b.x, b.y});
  }
  return lines;
}

const int kDc = 0;
// Any non-null address will do here, because the cases tell one dc from another only by whether it
// is null.
const void* const kSomeDc = &kDc;

TEST(WireframeChecks, GridArguments) {
  struct Case {
    const void* dc;
    int32_t columns, rows, cellWidth, cellHeight;
    bool accepted;
  };
  // Columns and rows run from 0 to 4096, both ends included, so 4097 is the first value refused.
  // Cell sizes only have to be non-negative: INT32_MAX passes because the batch builder pins the
  // coordinates later.
  const Case cases[] = {
      {nullptr, 1, 1, 1, 1, false},    {kSomeDc, -1, 1, 1, 1, false},
      {kSomeDc, 1, -1, 1, 1, false},   {kSomeDc, INT32_MIN, 0, 0, 0, false},
      {kSomeDc, 4097, 1, 1, 1, false}, {kSomeDc, 1, 4097, 1, 1, false},
      {kSomeDc, 1, 1, -1, 1, false},   {kSomeDc, 1, 1, 1, -1, false},
      {kSomeDc, 0, 0, 0, 0, true},     {kSomeDc, 4096, 4096, INT32_MAX, INT32_MAX, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckGridArguments(c.dc, c.columns, c.rows, c.cellWidth, c.cellHeight), c.accepted)
        << c.columns << "x" << c.rows << " cells " << c.cellWidth << "x" << c.cellHeight << (c.dc ? "" : " null dc");
}

TEST(WireframeChecks, CubeFieldArguments) {
  struct Case {
    const void* dc;
    int32_t width, height, count;
    bool accepted;
  };
  // The count runs from 0 to 256. Unlike a grid's cell size, the width and height must be at least
  // 1, so 0 is refused here.
  const Case cases[] = {
      {nullptr, 640, 480, 1, false},
      {kSomeDc, 0, 480, 1, false},
      {kSomeDc, 640, 0, 1, false},
      {kSomeDc, -5, 480, 1, false},
      {kSomeDc, 640, 480, 257, false},
      {kSomeDc, 640, 480, -1, false},
      {kSomeDc, 640, 480, INT32_MIN, false},
      {kSomeDc, 640, 480, 0, true},
      {kSomeDc, 640, 480, 256, true},
      // No upper bound on the area: it only spreads the cubes.
      {kSomeDc, INT32_MAX, INT32_MAX, 256, true},
      {kSomeDc, 1, 1, 1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckCubeFieldArguments(c.dc, c.width, c.height, c.count), c.accepted)
        << c.width << "x" << c.height << " count " << c.count << (c.dc ? "" : " null dc");
}

TEST(LineBatch, ReserveSetsExactlyNLinesWithNewPointsZero) {
  RasterThreadContext context;
  ASSERT_TRUE(ReserveLineBatch(context, 3));
  SetBatchLine(context, 2, 1, 2, 3, 4);
  EXPECT_EQ(BatchLines(context, 3)[2], (Line{1, 2, 3, 4}));
  ASSERT_TRUE(ReserveLineBatch(context, 1));
  EXPECT_EQ(BatchLines(context, 1).size(), 1u);
  ASSERT_TRUE(ReserveLineBatch(context, 3));
  EXPECT_EQ(BatchLines(context, 3)[2], (Line{0, 0, 0, 0}));
  ASSERT_TRUE(ReserveLineBatch(context, 0));
  EXPECT_TRUE(BatchLines(context, 0).empty());
  // Shrinking keeps the storage for the next frame.
  EXPECT_GE(context.points.capacity(), 6u);
}

TEST(GridBatch, LineLists) {
  struct Case {
    int32_t originX, originY, columns, rows, cellWidth, cellHeight;
    std::vector<Line> lines;
  };
  // Vertical lines come first, left to right, then horizontal lines, top to bottom. The first case
  // has 2 columns of width 10 from x = 5, giving verticals at 5, 15 and 25, and one row of height
  // 20 from y = 5, giving horizontals at 5 and 25.
  const Case cases[] = {
      {5, 5, 2, 1, 10, 20, {{5, 5, 5, 25}, {15, 5, 15, 25}, {25, 5, 25, 25}, {5, 5, 25, 5}, {5, 25, 25, 25}}},
      // No cells: one vertical and one horizontal line of length zero at the origin.
      {7, -3, 0, 0, 10, 10, {{7, -3, 7, -3}, {7, -3, 7, -3}}},
      {0, 0, 1, 0, 4, 9, {{0, 0, 0, 0}, {4, 0, 4, 0}, {0, 0, 4, 0}}},
      {-10, 3, 0, 2, 0, 0, {{-10, 3, -10, 3}, {-10, 3, -10, 3}, {-10, 3, -10, 3}, {-10, 3, -10, 3}}},
      // Coordinates beyond the 32-bit range are pinned to it.
      {INT32_MAX - 5,
       0,
       2,
       0,
       10,
       1,
       {{INT32_MAX - 5, 0, INT32_MAX - 5, 0},
        {INT32_MAX, 0, INT32_MAX, 0},
        {INT32_MAX, 0, INT32_MAX, 0},
        {INT32_MAX - 5, 0, INT32_MAX, 0}}},
      {INT32_MIN,
       INT32_MIN,
       1,
       1,
       INT32_MAX,
       INT32_MAX,
       {{INT32_MIN, INT32_MIN, INT32_MIN, -1}, {-1, INT32_MIN, -1, -1}, {INT32_MIN, INT32_MIN, -1, INT32_MIN}, {INT32_MIN, -1, -1, -1}}},
  };
  for (const Case& c : cases) {
    RasterThreadContext context;
    const int32_t n = BuildGridBatch(context, c.originX, c.originY, c.columns, c.rows, c.cellWidth, c.cellHeight);
    // There is one more line than cells in each direction: (columns + 1) + (rows + 1), so 2x1
    // gives 5.
    ASSERT_EQ(n, c.columns + c.rows + 2);
    EXPECT_EQ(BatchLines(context, n), c.lines) << c.columns << "x" << c.rows << " at " << c.originX << "," << c.originY;
  }
}

TEST(GridBatch, LargestGridAndHugeCellsArePinned) {
  RasterThreadContext context;
  // The far edge is 4096 * INT32_MAX away, a product of about 43 bits, so it has to be worked out
  // in a wider type before it is pinned.
  const int32_t n = BuildGridBatch(context, 100, -100, 4096, 4096, INT32_MAX, INT32_MAX);
  ASSERT_EQ(n, 8194);
  const std::vector<Line> lines = BatchLines(context, n);
  EXPECT_EQ(lines[0], (Line{100, -100, 100, INT32_MAX}));
  EXPECT_EQ(lines[1], (Line{INT32_MAX, -100, INT32_MAX, INT32_MAX}));
  // The 4097 vertical lines fill indices 0 to 4096, so 4097 is the first horizontal line and 8193
  // the last.
  EXPECT_EQ(lines[4097], (Line{100, -100, INT32_MAX, -100}));
  EXPECT_EQ(lines[8193], (Line{100, INT32_MAX, INT32_MAX, INT32_MAX}));
}

std::vector<Line> CubeFieldLines(RasterThreadContext& context, int32_t width, int32_t height, int32_t count, int32_t frame) {
  const int32_t n = BuildCubeFieldBatch(context, width, height, count, frame);
  EXPECT_EQ(n, 12 * count);
  // A negative result means there is no batch to read, and an empty list keeps it from being used
  // as a size.
  return n < 0 ? std::vector<Line>{} : BatchLines(context, n);
}

TEST(CubeFieldBatch, TwelveEdgesPerCubeAroundItsCentre) {
  RasterThreadContext context;
  const std::vector<Line> lines = CubeFieldLines(context, 640, 480, 6, 0);
  ASSERT_EQ(lines.size(), 72u);
  // Cube 0 (size 52, 0 degrees) on (55, 62): edge (0, 1) first.
  EXPECT_EQ(lines[0], (Line{15, 41, 95, 41}));
  // Cube 5 on (210, 121) uses speed 0 and size 61 (size step 1).
  const CubeProjectionEntry entry = ComputeCubeProjectionEntry(0, 0, 1);
  EXPECT_EQ(lines[60], (Line{210 + entry.x[0], 121 + entry.y[0], 210 + entry.x[1], 121 + entry.y[1]}));
  EXPECT_EQ(lines[71], (Line{210 + entry.x[6], 121 + entry.y[6], 210 + entry.x[7], 121 + entry.y[7]}));
}

TEST(CubeFieldBatch, FrameWrapsAfter360) {
  RasterThreadContext context;
  struct Case {
    int32_t frame, same;
  };
  // Negative frames wrap upwards: INT32_MIN leaves a remainder of -128 when divided by 360, and
  // adding 360 gives 232.
  const Case cases[] = {{360, 0}, {-1, 359}, {720 + 17, 17}, {INT32_MIN, 232}};
  for (const Case& c : cases)
    EXPECT_EQ(CubeFieldLines(context, 800, 600, 256, c.frame), CubeFieldLines(context, 800, 600, 256, c.same)) << c.frame;
  // Without this check, a builder that ignored the frame would pass all the comparisons above.
  EXPECT_NE(CubeFieldLines(context, 800, 600, 256, 1), CubeFieldLines(context, 800, 600, 256, 0));
}

TEST(CubeFieldBatch, CentresFollowAreaAndCount) {
  RasterThreadContext context;
  CubeFieldLines(context, 640, 480, 6, 0);
  EXPECT_EQ(context.cachedWidth, 640);
  EXPECT_EQ(context.cachedHeight, 480);
  ASSERT_EQ(context.cubeCenters.size(), 6u);
  EXPECT_EQ(context.cubeCenters[1].x, 192);
  EXPECT_EQ(context.cubeCenters[5].y, 121);
  // A small area moves every cube onto (55, 62); the same count at the old
  // size must not reuse the small area's centres.
  CubeFieldLines(context, 111, 125, 6, 0);
  for (const CubeCenter& c : context.cubeCenters) EXPECT_TRUE(c.x == 55 && c.y == 62);
  RasterThreadContext fresh;
  // The fresh context has no earlier centres, so its lines show what the used context must arrive
  // at after the change of area.
  EXPECT_EQ(CubeFieldLines(context, 640, 480, 6, 3), CubeFieldLines(fresh, 640, 480, 6, 3));
  CubeFieldLines(context, 640, 480, 2, 0);
  EXPECT_EQ(context.cubeCenters.size(), 2u);
}

TEST(CubeFieldBatch, CountZeroFillsTheTable) {
  // An earlier test may have filled the shared table, so it is released first; otherwise the last
  // check would prove nothing about this build.
  ReleaseCubeProjectionTable();
  ASSERT_FALSE(ProcessCubeProjectionTable().IsFilled());
  RasterThreadContext context;
  EXPECT_EQ(BuildCubeFieldBatch(context, 640, 480, 0, 0), 0);
  EXPECT_TRUE(ProcessCubeProjectionTable().IsFilled());
}

TEST(SceneTrim, ReleasesThisThreadsStorageAndTheTableAndRebuildsTheSameLines) {
  RasterThreadContext& context = ThisThreadRasterContext();
  const std::vector<Line> before = CubeFieldLines(context, 1024, 768, 200, 77);
  TrimSceneStorage(context);
  // Capacity is checked, not size, because clearing a vector empties it but keeps its memory.
  EXPECT_EQ(context.points.capacity(), 0u);
  EXPECT_EQ(context.counts.capacity(), 0u);
  EXPECT_EQ(context.cubeCenters.capacity(), 0u);
  // No accepted width or height is -1, so the next build cannot mistake the dropped centres for a
  // match.
  EXPECT_EQ(context.cachedWidth, -1);
  EXPECT_EQ(context.cachedHeight, -1);
  EXPECT_EQ(context.cubeTable.table, nullptr);
  EXPECT_FALSE(ProcessCubeProjectionTable().IsFilled());
  TrimSceneStorage(context);  // a second trim finds everything empty
  EXPECT_EQ(CubeFieldLines(context, 1024, 768, 200, 77), before);
}

TEST(SceneTrim, LeavesOtherThreadsContextsAlone) {
  std::vector<Line> before, after;
  const RasterThreadContext* other = nullptr;
  // The two flags order the threads: the worker builds, the main thread trims while the worker is
  // still alive, and the worker then reads its batch again. Setting built also publishes other to
  // the main thread.
  std::atomic<bool> built{false}, trimmed{false};
  std::thread worker([&] {
    RasterThreadContext& mine = ThisThreadRasterContext();
    other = &mine;
    before = CubeFieldLines(mine, 640, 480, 3, 5);
    built = true;
    while (!trimmed) std::this_thread::yield();
    // The batch is read without being rebuilt, so the 36 lines (3 cubes of 12 edges) must still be
    // in the worker's own storage.
    after = BatchLines(mine, 36);
    EXPECT_EQ(mine.cachedWidth, 640);
    EXPECT_EQ(mine.cubeCenters.size(), 3u);
  });
  while (!built) std::this_thread::yield();
  RasterThreadContext& main = ThisThreadRasterContext();
  // A fatal assertion here would return before join(), and destroying a joinable std::thread ends
  // the program.
  EXPECT_NE(&main, other);
  TrimSceneStorage(main);
  trimmed = true;
  worker.join();
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace velmoor
