// Lack of memory in the exports that draw through GDI: a pen or brush the
// cache cannot store, or scene storage that cannot grow, gives
// VELMOOR_INVALID_ARGUMENT.
#include <gtest/gtest.h>

#include "tests/support/allocation_counter.h"
#include "tests/support/dib_surface_win32.h"
#include "velmoor/raster.h"

namespace velmoor {
namespace {

TEST(GdiMemoryFailure, ExportsReportOne) {
  test::DibSurface surface(64, 64);
  ASSERT_EQ(VelmoorRaster_Trim(), VELMOOR_OK);
  uint32_t pixels[1] = {0};
  const VelmoorDrawCommand rect[1] = {{VELMOOR_DRAW_RECT, 1, 1, 4, 4, 0x00A1B2C3, 0}};
  const VelmoorDrawCommand line[1] = {{VELMOOR_DRAW_LINE, 1, 1, 9, 9, 0x00A1B2C3, 2}};
  {
    test::AllocationFailureScope failing;
    EXPECT_EQ(VelmoorRaster_Grid(surface.dc(), 0, 0, 3, 3, 5, 5, 0x00FF0000), VELMOOR_INVALID_ARGUMENT);
    EXPECT_EQ(VelmoorRaster_CubeField(surface.dc(), 64, 64, 2, 0, 0x00FF0000), VELMOOR_INVALID_ARGUMENT);
    EXPECT_EQ(VelmoorRaster_RenderGdiCommands(pixels, 64, 64, surface.dc(), rect, 1, 0, 1), VELMOOR_INVALID_ARGUMENT);
    EXPECT_EQ(VelmoorRaster_RenderGdiCommands(pixels, 64, 64, surface.dc(), rect, 1, 0, 0), VELMOOR_INVALID_ARGUMENT);
    EXPECT_EQ(VelmoorRaster_RenderGdiCommands(pixels, 64, 64, surface.dc(), line, 1, 0, 0), VELMOOR_INVALID_ARGUMENT);
  }
  EXPECT_EQ(surface.At(2, 2), 0u);
  // The same calls succeed once memory is there again.
  EXPECT_EQ(VelmoorRaster_Grid(surface.dc(), 0, 0, 3, 3, 5, 5, 0x00FF0000), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_CubeField(surface.dc(), 64, 64, 2, 0, 0x00FF0000), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_RenderGdiCommands(pixels, 64, 64, surface.dc(), rect, 1, 0, 0), VELMOOR_OK);
  EXPECT_EQ(surface.At(2, 2), 0x00A1B2C3u);
}

}  // namespace
}  // namespace velmoor
