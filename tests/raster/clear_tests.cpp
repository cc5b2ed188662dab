/*
 * Checks the clear through both of its exported names: what a fill writes, and that refused
 * arguments are reported and write nothing. Buffers start with a sentinel that differs from every
 * colour passed, so a skipped or wrongly written pixel shows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "velmoor/raster.h"

namespace {

constexpr uint32_t kSentinel = 0xDEADBEEF;

TEST(Clear, MasksTheTopByteAndFillsEveryPixel) {
  std::vector<uint32_t> pixels(7 * 5, kSentinel);
  ASSERT_EQ(VelmoorRaster_Clear(pixels.data(), 7, 5, 0xFF123456u), VELMOOR_OK);
  for (uint32_t p : pixels) EXPECT_EQ(p, 0x123456u);
}

TEST(Clear, PrepareSurfaceIsTheSameFunction) {
  std::vector<uint32_t> pixels(4, kSentinel);
  ASSERT_EQ(VelmoorRaster_PrepareSurface(pixels.data(), 2, 2, 0xABCDEF), VELMOOR_OK);
  for (uint32_t p : pixels) EXPECT_EQ(p, 0xABCDEFu);
}

TEST(Clear, RefusedArgumentsLeaveTheBufferUntouched) {
  struct Case {
    bool nullPixels;
    int32_t width, height;
  };
  // Each case breaks one argument alone. Sixteen pixels are enough even for width 16385, since a
  // refused call must not write.
  const Case cases[] = {{true, 1, 1}, {false, 0, 1}, {false, 1, 0}, {false, -1, 1}, {false, 1, -5}, {false, 16385, 1}, {false, 1, 16385}};
  std::vector<uint32_t> pixels(16, kSentinel);
  for (const Case& c : cases) {
    EXPECT_EQ(VelmoorRaster_Clear(c.nullPixels ? nullptr : pixels.data(), c.width, c.height, 0), VELMOOR_INVALID_ARGUMENT)
        << c.width << "x" << c.height;
  }
  for (uint32_t p : pixels) EXPECT_EQ(p, kSentinel);
}

}  // namespace
