// FillSquareClipped writes small squares inside the buffer directly and
// hands every other square to FillRectClipped; both must give the same
// pixels, wherever the square lies and whatever its size.
#include <gtest/gtest.h>

#include <cstdint>

#include "raster/cpu/primitives.h"
#include "raster/scenes/fill_square.h"
#include "tests/raster/guarded_image.h"

namespace {

using velmoor::test::GuardedImage;

TEST(FillSquareClipped, BothPathsGiveTheRectanglesPixels) {
  constexpr int32_t kW = 11, kH = 9;
  for (int32_t size = -1; size <= 12; ++size) {
    for (int32_t y = -size - 1; y <= kH + 1; ++y) {
      for (int32_t x = -size - 1; x <= kW + 1; ++x) {
        GuardedImage square(kW, kH), rect(kW, kH);
        velmoor::raster::FillSquareClipped(square.data(), kW, kH, x, y, size, 0xFF00ABCDu);
        velmoor::raster::FillRectClipped(rect.data(), kW, kH, x, y, size, size, 0xFF00ABCDu);
        ASSERT_EQ(square.Pixels(), rect.Pixels()) << "size " << size << " at " << x << "," << y;
        ASSERT_TRUE(square.GuardsIntact()) << "size " << size << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
