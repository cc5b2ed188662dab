// After its first frame a steady scene allocates nothing: the batch, the
// centres and the table keep their storage. This binary counts every
// operator new, with the library's objects linked in.
#include <gtest/gtest.h>

#include "raster/scenes/raster_thread_context.h"
#include "raster/scenes/wireframe_scenes.h"
#include "tests/support/allocation_counter.h"

namespace velmoor {
namespace {

TEST(SteadyFrameAllocation, CubeFieldAndGridBatches) {
  RasterThreadContext& context = ThisThreadRasterContext();
  ASSERT_EQ(BuildCubeFieldBatch(context, 1920, 1080, 256, 0), 3072);
  ASSERT_EQ(BuildGridBatch(context, 0, 0, 4096, 4096, 1, 1), 8194);
  test::AllocationScope scope;
  for (int frame = 1; frame <= 400; ++frame) {
    ASSERT_EQ(BuildCubeFieldBatch(context, 1920, 1080, 256, frame), 3072);
    ASSERT_EQ(BuildGridBatch(context, frame, frame, 4096, 4096, 3, 2), 8194);
  }
  EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
}  // namespace velmoor
