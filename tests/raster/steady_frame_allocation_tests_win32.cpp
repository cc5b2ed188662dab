// The exported scenes on a memory device context allocate nothing after the
// first frame: batch, centres, cube table and pen are all kept.
#include <gtest/gtest.h>

#include "tests/support/allocation_counter.h"
#include "tests/support/dib_surface_win32.h"
#include "velmoor/raster.h"

namespace velmoor {
namespace {

TEST(SteadyFrameAllocation, CubeFieldAndGridThroughGdi) {
  test::DibSurface surface(1920, 1080);
  ASSERT_TRUE(surface.ok());
  ASSERT_EQ(VelmoorRaster_CubeField(surface.dc(), 1920, 1080, 256, 0, 0x00FFFFFF), VELMOOR_OK);
  ASSERT_EQ(VelmoorRaster_Grid(surface.dc(), 0, 0, 4096, 4096, 16, 16, 0x00FF0000), VELMOOR_OK);
  test::AllocationScope scope;
  for (int frame = 1; frame <= 20; ++frame) {
    ASSERT_EQ(VelmoorRaster_CubeField(surface.dc(), 1920, 1080, 256, frame, 0x00FFFFFF), VELMOOR_OK);
    ASSERT_EQ(VelmoorRaster_Grid(surface.dc(), -frame, 0, 4096, 4096, 16, 16, 0x00FF0000), VELMOOR_OK);
  }
  EXPECT_EQ(scope.Count(), 0u);
  // A colour not seen before stores a new pen: the counter does see the library's allocations.
  test::AllocationScope newPen;
  ASSERT_EQ(VelmoorRaster_Grid(surface.dc(), 0, 0, 1, 1, 16, 16, 0x00123456), VELMOOR_OK);
  EXPECT_GT(newPen.Count(), 0u);
}

}  // namespace
}  // namespace velmoor
