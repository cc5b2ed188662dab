// Colour conversion and cache keys of the GDI drawing-object caches.
#include <gtest/gtest.h>

#include "raster/gdi/color_ref.h"

namespace velmoor {
namespace {

TEST(ToColorRef, SwapsRedAndBlueAndDropsTheTopByte) {
  struct Case {
    uint32_t color, colorRef;
  };
  const Case cases[] = {{0x00FF8000u, 0x000080FFu}, {0xFF123456u, 0x00563412u}, {0x000000FFu, 0x00FF0000u},
                        {0x0000FF00u, 0x0000FF00u}, {0xFFFFFFFFu, 0x00FFFFFFu}, {0u, 0u}};
  for (const Case& c : cases) EXPECT_EQ(ToColorRef(c.color), c.colorRef) << std::hex << c.color;
}

TEST(CacheKeys, IgnoreTheTopByteAndKeepTheWidthsThirtyTwoBits) {
  EXPECT_EQ(BrushCacheKey(0xFF123456u), 0x123456u);
  EXPECT_EQ(BrushCacheKey(0xFF123456u), BrushCacheKey(0x00123456u));
  EXPECT_EQ(PenCacheKey(0xFF123456u, 1), 0x0012345600000001u);
  EXPECT_EQ(PenCacheKey(0xAB123456u, 1), PenCacheKey(0x00123456u, 1));
  EXPECT_NE(PenCacheKey(0x123456u, 1), PenCacheKey(0x123456u, 2));
  // A negative width is a key of its own: its 32 bits taken as unsigned.
  EXPECT_EQ(PenCacheKey(0x123456u, -1), 0x00123456FFFFFFFFu);
  EXPECT_EQ(PenCacheKey(0u, INT32_MIN), 0x0000000080000000u);
}

}  // namespace
}  // namespace velmoor
