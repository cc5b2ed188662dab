// VelmoorRaster_Trim gives back the cached GDI objects, this thread's scene
// storage and the cube table; the next frame rebuilds them and draws the
// same pixels. Linked with the library's objects so the test can look at the
// caches and the thread context it trims.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>
#include <vector>

#include "raster/gdi/drawing_object_caches_win32.h"
#include "raster/scenes/cube_projection_table_store.h"
#include "raster/scenes/raster_thread_context.h"
#include "tests/support/dib_surface_win32.h"
#include "velmoor/raster.h"

namespace velmoor {
namespace {

using test::DibSurface;

constexpr uint32_t kLineColor = 0x00E0C020u;
constexpr uint32_t kFillColor = 0x00203040u;

// Draws on a new surface each time, so two frames can be equal only if each was drawn in full. The
// command list clears first; the grid and the cubes must follow it or they would be wiped.
std::vector<uint32_t> DrawFrame() {
  DibSurface surface(320, 240);
  uint32_t pixels[1] = {0};
  const VelmoorDrawCommand cmds[] = {
      {VELMOOR_DRAW_RECT, 10, 10, 30, 20, kFillColor, 0},
      {VELMOOR_DRAW_DISC, 200, 150, 40, 0, kFillColor, 0},
      {VELMOOR_DRAW_LINE, 0, 230, 319, 200, kLineColor, 2},
  };
  EXPECT_EQ(VelmoorRaster_RenderGdiCommands(pixels, 320, 240, surface.dc(), cmds, 3, 0x000010, 1), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_Grid(surface.dc(), 5, 5, 30, 20, 10, 11, kLineColor), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_CubeField(surface.dc(), 320, 240, 30, 17, kLineColor), VELMOOR_OK);
  return surface.Pixels();
}

// EXPECT is used because an ASSERT cannot return from a function with a value. On failure the
// handle stays null, and the caller's GetObjectType check then fails too.
HPEN CachedPen(uint32_t color, int32_t width) {
  HPEN pen = nullptr;
  EXPECT_TRUE(GetCachedPen(color, width, pen));
  return pen;
}

HBRUSH CachedBrush(uint32_t color) {
  HBRUSH brush = nullptr;
  EXPECT_TRUE(GetCachedBrush(color, brush));
  return brush;
}

TEST(Trim, GivesEverythingBackAndTheNextFrameIsTheSame) {
  // The frame comes first so that the trim has something to give back.
  const std::vector<uint32_t> before = DrawFrame();
  const HPEN linePen = CachedPen(kLineColor, 1);
  const HBRUSH fillBrush = CachedBrush(kFillColor);
  ASSERT_EQ(GetObjectType(linePen), static_cast<DWORD>(OBJ_PEN));
  ASSERT_EQ(GetObjectType(fillBrush), static_cast<DWORD>(OBJ_BRUSH));
  ASSERT_TRUE(ProcessCubeProjectionTable().IsFilled());

  EXPECT_EQ(VelmoorRaster_Trim(), VELMOOR_OK);
  // The old handles are only asked for their type, never drawn with. This has to come before the
  // next frame, since GDI may reuse the value of a deleted handle for a new object.
  EXPECT_EQ(GetObjectType(linePen), 0u);  // deleted
  EXPECT_EQ(GetObjectType(fillBrush), 0u);
  EXPECT_FALSE(ProcessCubeProjectionTable().IsFilled());
  // The context belongs to the calling thread, so the drawing, the trim and this look must share
  // one thread. Capacity is checked because a vector that is merely cleared has size 0 but keeps
  // its storage.
  const RasterThreadContext& context = ThisThreadRasterContext();
  EXPECT_EQ(context.points.capacity(), 0u);
  EXPECT_EQ(context.counts.capacity(), 0u);
  EXPECT_EQ(context.cubeCenters.capacity(), 0u);
  EXPECT_EQ(context.cubeTable.table, nullptr);
  EXPECT_EQ(context.cachedWidth, -1);
  EXPECT_EQ(context.cachedHeight, -1);

  // A second trim finds everything empty.
  EXPECT_EQ(VelmoorRaster_Trim(), VELMOOR_OK);

  EXPECT_EQ(DrawFrame(), before);
  // A cache that still held a deleted handle would hand it out here, and its type would be 0.
  EXPECT_EQ(GetObjectType(CachedPen(kLineColor, 1)), static_cast<DWORD>(OBJ_PEN));
  EXPECT_EQ(GetObjectType(CachedBrush(kFillColor)), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_TRUE(ProcessCubeProjectionTable().IsFilled());
}

TEST(Trim, OnAFreshThreadReturnsZero) {
  // Starts at 1 so that the zero must come from the call. The join in the same statement makes the
  // local outlive the thread and the result readable afterwards.
  uint32_t result = 1;
  std::thread([&] { result = VelmoorRaster_Trim(); }).join();
  EXPECT_EQ(result, VELMOOR_OK);
}

}  // namespace
}  // namespace velmoor
