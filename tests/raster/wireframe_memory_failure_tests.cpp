// Lack of memory while a wireframe scene grows its batch, its centres or the
// cube table is a failure result, never an exception, and leaves nothing
// behind that a later call could mistake for valid.
#include <gtest/gtest.h>

#include <vector>

#include "raster/scenes/cube_projection_table_store.h"
#include "raster/scenes/raster_thread_context.h"
#include "raster/scenes/wireframe_scenes.h"
#include "tests/support/allocation_counter.h"

namespace velmoor {
namespace {

std::vector<BatchPoint> Points(const RasterThreadContext& context) { return context.points; }

bool SamePoints(const std::vector<BatchPoint>& a, const std::vector<BatchPoint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

TEST(WireframeMemoryFailure, BatchGrowthFails) {
  RasterThreadContext context;
  {
    test::AllocationFailureScope failing;
    EXPECT_EQ(BuildGridBatch(context, 0, 0, 10, 10, 5, 5), -1);
    EXPECT_EQ(BuildCubeFieldBatch(context, 640, 480, 4, 0), -1);
  }
  EXPECT_TRUE(context.points.empty());
  EXPECT_TRUE(context.counts.empty());
  EXPECT_EQ(BuildGridBatch(context, 0, 0, 10, 10, 5, 5), 22);
}

TEST(WireframeMemoryFailure, TableAllocationFails) {
  RasterThreadContext context;
  ASSERT_EQ(BuildGridBatch(context, 0, 0, 100, 100, 1, 1), 202);  // room for 16 cubes
  ReleaseCubeProjectionTable();
  context.cubeTable = CubeTableHold{};
  {
    test::AllocationFailureScope failing;
    EXPECT_EQ(BuildCubeFieldBatch(context, 640, 480, 16, 0), -1);
  }
  EXPECT_FALSE(ProcessCubeProjectionTable().IsFilled());
  EXPECT_EQ(BuildCubeFieldBatch(context, 640, 480, 16, 0), 192);
  EXPECT_TRUE(ProcessCubeProjectionTable().IsFilled());
}

// Centres that could not be resized for a new area are not kept as the new
// area's: a later call with a count that fits recomputes them.
TEST(WireframeMemoryFailure, CentresGrowthFailsWithoutLeavingStaleCentres) {
  RasterThreadContext context;
  ASSERT_EQ(BuildGridBatch(context, 0, 0, 4096, 4096, 1, 1), 8194);  // room for 256 cubes
  ASSERT_EQ(BuildCubeFieldBatch(context, 640, 480, 5, 0), 60);
  {
    test::AllocationFailureScope failing;
    EXPECT_EQ(BuildCubeFieldBatch(context, 800, 600, 256, 0), -1);
  }
  ASSERT_EQ(BuildCubeFieldBatch(context, 800, 600, 5, 0), 60);
  RasterThreadContext fresh;
  ASSERT_EQ(BuildCubeFieldBatch(fresh, 800, 600, 5, 0), 60);
  EXPECT_TRUE(SamePoints(Points(context), Points(fresh)));
}

}  // namespace
}  // namespace velmoor
