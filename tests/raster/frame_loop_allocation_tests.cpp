// A steady frame loop (frame start and a stretched present of 640 x 360 into
// a 1280 x 720 window, unpaced) allocates nothing after the first frame and
// keeps using the one cached border brush.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "raster/gdi/drawing_object_caches_win32.h"
#include "tests/raster/window_test_helpers_win32.h"
#include "tests/support/allocation_counter.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

TEST(SteadyFrameLoop, AllocatesNothingAfterTheFirstFrame) {
  MovePointerAway();
  const auto window = static_cast<HWND>(VelmoorRaster_CreateWindow(1280, 720, nullptr));
  ASSERT_NE(window, nullptr);
  RECT client{};
  GetClientRect(window, &client);
  ASSERT_TRUE(client.right == 1280 && client.bottom == 720) << "client area " << client.right << "x" << client.bottom;
  DibSurface image(640, 360);
  ASSERT_TRUE(image.ok());
  std::vector<uint32_t> next(640 * 360);
  constexpr uint32_t kBackground = 0x00202020u;
  uint32_t failures = 0;
  {
    WindowDc target(window);
    const auto frame = [&](int32_t clear) {
      failures += VelmoorRaster_BeginFrame();
      failures += VelmoorRaster_Present(target.get(), image.dc(), next.data(), 640, 360, kBackground, clear);
    };
    frame(0);
    HBRUSH border = nullptr;
    ASSERT_TRUE(GetCachedBrush(kBackground, border));
    const AllocationScope allocations;
    for (int i = 0; i < 200; ++i) frame(i & 1);
    const size_t count = allocations.Count();
    EXPECT_EQ(count, 0u);
    HBRUSH after = nullptr;
    ASSERT_TRUE(GetCachedBrush(kBackground, after));
    EXPECT_EQ(after, border) << "the border brush was made again";
  }
  EXPECT_EQ(failures, 0u);
  VelmoorRaster_DestroyWindow();
}

}  // namespace
}  // namespace velmoor::test
