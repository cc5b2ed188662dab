// A steady frame loop (frame start and a present into a 1280 x 720 window,
// unpaced) allocates nothing after the first frame: scaled by a whole factor,
// unscaled, and scaled through the column map with a border, each with and
// without the clear. The library objects are linked in, so their operator new
// is counted: it must stay at zero. Xlib allocates with malloc (libxcb keeps
// every reply and event in a block of its own, so each wait for the server
// takes a few); where the counter sees malloc (glibc, no sanitizer) the test
// checks every such block is freed again within the loop, nothing held.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/raster/window_driver.h"
#include "tests/support/allocation_counter.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

struct SteadyCase {
  const char* name;
  int32_t width;
  int32_t height;
};

class SteadyFrameLoop : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(SteadyFrameLoop, AllocatesNothingAfterTheFirstFrames) {
  const SteadyCase& c = GetParam();
  driver::MovePointerAway();
  const VelmoorWindowHandle window = VelmoorRaster_CreateWindow(1280, 720, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(driver::SetClientSize(window, 1280, 720));
  VelmoorRaster_SetPresentationMode(0);
  driver::Image image(c.width, c.height);
  ASSERT_TRUE(image.ok());
  image.Fill(CoordinateColor);
  std::vector<uint32_t> next(static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
  uint32_t failures = 0;
  {
    const driver::Target target(window);
    const auto frame = [&](int32_t clear) {
      failures += VelmoorRaster_BeginFrame();
      failures += VelmoorRaster_Present(target.get(), image.source(), next.data(), c.width, c.height, 0x00202020u, clear);
    };
    frame(0);
    frame(1);
    const AllocationScope allocations;
    for (int i = 0; i < 200; ++i) frame(i & 1);
    EXPECT_EQ(allocations.Count(), 0u) << "operator new";
    if (MallocCounted()) {
      EXPECT_EQ(allocations.FreeCount(), allocations.MallocCount()) << "blocks malloc gave were kept";
      std::printf("malloc calls per frame (the X library's): %.1f\n", static_cast<double>(allocations.MallocCount()) / 200.0);
    } else {
      std::printf("malloc is not counted in this build: only operator new was\n");
    }
  }
  EXPECT_EQ(failures, 0u);
  VelmoorRaster_DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Presents, SteadyFrameLoop,
                         ::testing::Values(SteadyCase{"DoubledInto1280x720", 640, 360}, SteadyCase{"Unscaled1280x720", 1280, 720},
                                           SteadyCase{"MappedWithBorder500x300", 500, 300}),
                         [](const ::testing::TestParamInfo<SteadyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoor::test
