// The library on a machine with no window system: without a display, or
// without the X11 libraries (a build of the library whose X11 name points at
// nothing), it loads and draws; the window cannot open, and every other
// window export behaves as with no window.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

TEST(NoWindowSystem, DrawsButOpensNoWindow) {
  std::vector<uint32_t> pixels(64 * 48, 0);
  const VelmoorDrawCommand rect{VELMOOR_DRAW_RECT, 2, 3, 4, 5, 0x00FF8000u, 0};
  ASSERT_EQ(VelmoorRaster_RenderCommands(pixels.data(), 64, 48, &rect, 1, 0x00101010u, 1), VELMOOR_OK);
  EXPECT_EQ(pixels[3 * 64 + 2], 0x00FF8000u);
  EXPECT_EQ(pixels[0], 0x00101010u);

  for (int attempt = 0; attempt < 2; ++attempt) EXPECT_EQ(VelmoorRaster_CreateWindow(64, 48, nullptr), nullptr);
  EXPECT_EQ(VelmoorRaster_BeginFrame(), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_PumpMessages(), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 0u);
  EXPECT_EQ(VelmoorRaster_SetCursorHidden(1), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_SetCursorLocked(1), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_SetPresentationMode(1), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_IsKeyDown('A'), 0u);
  EXPECT_EQ(VelmoorRaster_MouseDown(), 0u);
  EXPECT_EQ(VelmoorRaster_MouseX(), 0);
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 0);
  // No window to copy into: the clear happens, the copy fails.
  std::vector<uint32_t> next(64 * 48, 0);
  EXPECT_EQ(VelmoorRaster_Present(pixels.data(), pixels.data(), next.data(), 64, 48, 0x00223344u, 1), VELMOOR_INVALID_ARGUMENT);
  EXPECT_EQ(next[0], 0x00223344u);
  EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
}

}  // namespace
}  // namespace velmoor::test
