// The process's GDI object count around the drawing-object caches and a
// steady frame loop. It needs GetGuiResources, which not every system has.
#include <gtest/gtest.h>
#include <windows.h>

#include "raster/gdi/drawing_object_caches_win32.h"
#include "tests/raster/window_test_helpers_win32.h"
#include "tests/support/allocation_counter.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

// Every process with a window system connection owns GDI objects, so a count
// of 0 means the call is not implemented (Wine returns 0).
DWORD GdiObjectCount() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

// This is a macro because GTEST_SKIP returns from the function it stands in: inside a helper
// function it would leave only the helper, and the test would run on with counts of 0.
#define VELMOOR_REQUIRE_GDI_OBJECT_COUNT()                                                                         \
  if (GdiObjectCount() == 0)                                                                                       \
  GTEST_SKIP() << "GetGuiResources(GR_GDIOBJECTS) is not implemented on this system (Wine returns 0), so the GDI " \
                  "object count cannot be read"

// Eight colours give 24 objects. The two brush calls per colour differ only in the top byte and
// must share one brush, so they add 8, while widths 1 and -1 are separate pens and add 16.
TEST(GdiObjectCount, ClearingTheCachesReturnsToTheStartingCount) {
  VELMOOR_REQUIRE_GDI_OBJECT_COUNT();
  ClearDrawingObjectCaches();
  const DWORD start = GdiObjectCount();
  HBRUSH brush;
  HPEN pen;
  for (uint32_t color = 0; color < 8; ++color) {
    ASSERT_TRUE(GetCachedBrush(color, brush));
    ASSERT_TRUE(GetCachedBrush(color | 0xFF000000u, brush));
    ASSERT_TRUE(GetCachedPen(color, 1, pen));
    ASSERT_TRUE(GetCachedPen(color, -1, pen));
  }
  EXPECT_EQ(GdiObjectCount(), start + 8 + 16);
  ClearDrawingObjectCaches();
  EXPECT_EQ(GdiObjectCount(), start);
  // Clearing caches that are already empty must leave the count alone.
  ClearDrawingObjectCaches();
  EXPECT_EQ(GdiObjectCount(), start);
}

TEST(GdiObjectCount, AnEntryThatCannotBeStoredLeavesNoObject) {
  VELMOOR_REQUIRE_GDI_OBJECT_COUNT();
  ClearDrawingObjectCaches();
  const DWORD start = GdiObjectCount();
  HBRUSH brush;
  HPEN pen;
  {
    // The results are ignored because only the object count matters here: a brush or pen made
    // before its entry fails to be stored must be deleted again. The block ends the failing scope
    // before the check below runs.
    AllocationFailureScope failing;
    GetCachedBrush(0x123456u, brush);
    GetCachedPen(0x123456u, 3, pen);
  }
  EXPECT_EQ(GdiObjectCount(), start);
}

TEST(GdiObjectCount, ASteadyFrameLoopCreatesNoObjectsAfterTheFirstFrame) {
  VELMOOR_REQUIRE_GDI_OBJECT_COUNT();
  MovePointerAway();
  const auto window = static_cast<HWND>(VelmoorRaster_CreateWindow(1280, 720, nullptr));
  ASSERT_NE(window, nullptr);
  {
    // The inner block destroys the image and the window's device context before the window itself
    // goes.
    DibSurface image(640, 360);
    WindowDc target(window);
    const auto frame = [&] {
      VelmoorRaster_BeginFrame();
      VelmoorRaster_Present(target.get(), image.dc(), nullptr, 640, 360, 0x00303030u, 0);
    };
    frame();
    // The first frame may fill caches, so the baseline is taken after it. One object leaked per
    // frame would then show as 200 extra.
    const DWORD afterFirst = GdiObjectCount();
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_EQ(GdiObjectCount(), afterFirst);
  }
  VelmoorRaster_DestroyWindow();
}

}  // namespace
}  // namespace velmoor::test
