// The renderer and the scenes run once per frame: they must allocate
// nothing. Linked with the library objects so the counter sees their
// operator new on every target.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/allocation_counter.h"
#include "velmoor/raster.h"

namespace {

TEST(NoAllocation, CommandsAndScenesAllocateNothing) {
  std::vector<uint32_t> pixels(640 * 480);
  const std::vector<VelmoorDrawCommand> cmds = {{VELMOOR_DRAW_RECT, -5, 3, 700, 20, 0x112233, 0},
                                                {VELMOOR_DRAW_DISC, 100, 100, 77, 0, 0x445566, 0},
                                                {VELMOOR_DRAW_LINE, -9000, -300, 9000, 700, 0x778899, 1},
                                                {VELMOOR_DRAW_LINE, 3, 470, 600, 2, 0x778899, 9},
                                                {VELMOOR_DRAW_LINE, 30, 40, 30, 400, 0x778899, 3}};
  velmoor::test::AllocationScope scope;
  EXPECT_EQ(VelmoorRaster_Clear(pixels.data(), 640, 480, 0x101010), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_RenderCommands(pixels.data(), 640, 480, cmds.data(), static_cast<int32_t>(cmds.size()), 0, 1), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_Starfield(pixels.data(), 640, 480, 10000, 9, 0xFFFFFF, 0, 1), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_RectField(pixels.data(), 640, 480, 10000, 9, 0xFF0000, 0x00FF00, 0, 1), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_Swarm(pixels.data(), 640, 480, 10000, 9, 0xFFFFFF, 0, 1), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_Particles(pixels.data(), 640, 480, 10000, 9, 0xFF0000, 0x00FF00, 0, 1), VELMOOR_OK);
  EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
