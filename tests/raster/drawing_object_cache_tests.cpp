// The process-wide brush and pen caches: one GDI object per key, the colour
// GDI receives, clearing, and a cache that cannot grow for lack of memory.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>

#include "raster/gdi/drawing_object_caches_win32.h"
#include "tests/raster/window_test_helpers_win32.h"
#include "tests/support/allocation_counter.h"
#include "velmoor/raster.h"

namespace velmoor {
namespace {

HBRUSH Brush(uint32_t color) {
  HBRUSH brush = nullptr;
  EXPECT_TRUE(GetCachedBrush(color, brush));
  return brush;
}

HPEN Pen(uint32_t color, int32_t width) {
  HPEN pen = nullptr;
  EXPECT_TRUE(GetCachedPen(color, width, pen));
  return pen;
}

class DrawingObjectCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearDrawingObjectCaches(); }
  void TearDown() override { ClearDrawingObjectCaches(); }
};

TEST_F(DrawingObjectCacheTest, OneSolidBrushPerColourInGdiByteOrder) {
  const HBRUSH brush = Brush(0xFF123456u);
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  LOGBRUSH info{};
  ASSERT_EQ(GetObjectW(brush, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.lbStyle, static_cast<UINT>(BS_SOLID));
  EXPECT_EQ(info.lbColor, 0x00563412u);
  // The top byte is not part of the key.
  EXPECT_EQ(Brush(0x00123456u), brush);
  EXPECT_EQ(Brush(0xAB123456u), brush);
  EXPECT_NE(Brush(0x00123457u), brush);
}

TEST_F(DrawingObjectCacheTest, OneSolidPenPerColourAndWidth) {
  struct Case {
    uint32_t color;
    int32_t width;
  };
  // Widths 1 and -1 are distinct keys even though GDI draws both one pixel wide.
  const Case distinct[] = {{0x00FF8000u, 1}, {0x00FF8000u, 2}, {0x00FF8000u, -1}, {0x00FF8000u, 0}, {0x00FF8001u, 1}};
  HPEN pens[std::size(distinct)] = {};
  for (size_t i = 0; i < std::size(distinct); ++i) {
    pens[i] = Pen(distinct[i].color, distinct[i].width);
    ASSERT_NE(pens[i], nullptr) << i;
    EXPECT_EQ(GetObjectType(pens[i]), static_cast<DWORD>(OBJ_PEN));
    LOGPEN info{};
    ASSERT_EQ(GetObjectW(pens[i], sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.lopnStyle, static_cast<UINT>(PS_SOLID));
    EXPECT_EQ(info.lopnColor, (distinct[i].color & 0xFFu) << 16 | (distinct[i].color & 0xFF00u) | (distinct[i].color >> 16 & 0xFFu));
    for (size_t j = 0; j < i; ++j) EXPECT_NE(pens[i], pens[j]) << i << " and " << j;
  }
  for (size_t i = 0; i < std::size(distinct); ++i) {
    EXPECT_EQ(Pen(distinct[i].color, distinct[i].width), pens[i]) << i;
    EXPECT_EQ(Pen(distinct[i].color | 0x7F000000u, distinct[i].width), pens[i]) << "top byte, " << i;
  }
}

TEST_F(DrawingObjectCacheTest, ClearDeletesEveryObjectAndStartsAfresh) {
  const HBRUSH brushes[] = {Brush(0x000001u), Brush(0x000002u)};
  const HPEN pens[] = {Pen(0x000001u, 1), Pen(0x000001u, 3)};
  ClearDrawingObjectCaches();
  for (HBRUSH b : brushes) EXPECT_EQ(GetObjectType(b), 0u) << "brush not deleted";
  for (HPEN p : pens) EXPECT_EQ(GetObjectType(p), 0u) << "pen not deleted";
  // A second clear in a row finds nothing to delete.
  ClearDrawingObjectCaches();
  const HBRUSH again = Brush(0x000001u);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GetObjectType(again), static_cast<DWORD>(OBJ_BRUSH));
  const HPEN pen = Pen(0x000001u, 1);
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
}

TEST_F(DrawingObjectCacheTest, AnEntryThatCannotBeStoredIsReportedAndLeavesNoObject) {
  HBRUSH brush = reinterpret_cast<HBRUSH>(1);
  HPEN pen = reinterpret_cast<HPEN>(1);
  bool brushStored = true, penStored = true;
  {
    test::AllocationFailureScope failing;
    brushStored = GetCachedBrush(0x00ABCDEFu, brush);
    penStored = GetCachedPen(0x00ABCDEFu, 2, pen);
  }
  EXPECT_FALSE(brushStored);
  EXPECT_FALSE(penStored);
  EXPECT_EQ(brush, nullptr);
  EXPECT_EQ(pen, nullptr);
  // Nothing was remembered: the next request creates and stores the object,
  // and later lookups need no memory.
  const HBRUSH stored = Brush(0x00ABCDEFu);
  ASSERT_NE(stored, nullptr);
  const HPEN storedPen = Pen(0x00ABCDEFu, 2);
  ASSERT_NE(storedPen, nullptr);
  HBRUSH found = nullptr;
  HPEN foundPen = nullptr;
  {
    test::AllocationFailureScope failing;
    brushStored = GetCachedBrush(0xFFABCDEFu, found);
    penStored = GetCachedPen(0x00ABCDEFu, 2, foundPen);
  }
  EXPECT_TRUE(brushStored);
  EXPECT_TRUE(penStored);
  EXPECT_EQ(found, stored);
  EXPECT_EQ(foundPen, storedPen);
}

}  // namespace
}  // namespace velmoor

namespace velmoor::test {
namespace {

// The border of a present keeps using the one cached brush of its colour
// from frame to frame.
TEST(WindowBorderBrush, IsMadeOnceForTheFrameLoop) {
  MovePointerAway();
  const auto window = static_cast<HWND>(VelmoorRaster_CreateWindow(1280, 720, nullptr));
  ASSERT_NE(window, nullptr);
  DibSurface image(500, 300);
  ASSERT_TRUE(image.ok());
  constexpr uint32_t kBackground = 0x00202020u;
  HBRUSH first = nullptr, after = nullptr;
  {
    WindowDc target(window);
    EXPECT_EQ(VelmoorRaster_Present(target.get(), image.dc(), nullptr, 500, 300, kBackground, 0), VELMOOR_OK);
    ASSERT_TRUE(GetCachedBrush(kBackground, first));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(VelmoorRaster_Present(target.get(), image.dc(), nullptr, 500, 300, kBackground, 0), VELMOOR_OK);
    ASSERT_TRUE(GetCachedBrush(kBackground, after));
  }
  EXPECT_EQ(after, first) << "the border brush was made again";
  VelmoorRaster_DestroyWindow();
}

}  // namespace
}  // namespace velmoor::test
