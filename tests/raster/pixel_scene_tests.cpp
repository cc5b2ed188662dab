/*
 * Runs the four pixel scenes on guarded buffers and checks their return codes and exact pixels.
 * Most tests loop over one table of adapters that give the scenes a common signature, so argument
 * limits, clearing, colour masking and repeatability are held to the same rules for all four.
 * Others compare a few items with pictures painted from listed rectangles, or call a single scene
 * directly for its edge cases. Buffers start out filled with a sentinel that differs from the
 * colours used, which is how a pixel left alone is told from one drawn or cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/raster/guarded_image.h"
#include "velmoor/raster.h"

namespace {

using velmoor::test::GuardedImage;
using velmoor::test::kSentinel;

// The three colours differ from one another and have a zero top byte, so they equal the stored
// pixels even where a test passes the same colour with top bits set.
constexpr uint32_t kA = 0x0000FF, kB = 0x00FF00, kBackground = 0x101010;

// Each scene called with the same arguments but its own colours: A and B
// (the single-colour scenes use A), then background and clear.
using SceneCall = std::function<uint32_t(uint32_t* pixels, int32_t w, int32_t h, uint32_t count, uint32_t frame, uint32_t a, uint32_t b,
                                         uint32_t background, int32_t clear)>;
struct Scene {
  std::string name;
  SceneCall call;
};

// The table is built once and returned by reference, so iterators from separate calls belong to
// the same vector. The adapters for Starfield and Swarm drop colour B, and the one for Particles
// converts the frame to a signed value, so 0xFFFFFFFF reaches it as -1.
const std::vector<Scene>& Scenes() {
  static const std::vector<Scene> scenes = {
      {"Starfield", [](uint32_t* p, int32_t w, int32_t h, uint32_t n, uint32_t f, uint32_t a, uint32_t, uint32_t bg,
                       int32_t c) { return VelmoorRaster_Starfield(p, w, h, n, f, a, bg, c); }},
      {"RectField", [](uint32_t* p, int32_t w, int32_t h, uint32_t n, uint32_t f, uint32_t a, uint32_t b, uint32_t bg,
                       int32_t c) { return VelmoorRaster_RectField(p, w, h, n, f, a, b, bg, c); }},
      {"Swarm", [](uint32_t* p, int32_t w, int32_t h, uint32_t n, uint32_t f, uint32_t a, uint32_t, uint32_t bg,
                   int32_t c) { return VelmoorRaster_Swarm(p, w, h, n, f, a, bg, c); }},
      {"Particles", [](uint32_t* p, int32_t w, int32_t h, uint32_t n, uint32_t f, uint32_t a, uint32_t b, uint32_t bg,
                       int32_t c) { return VelmoorRaster_Particles(p, w, h, n, static_cast<int32_t>(f), a, b, bg, c); }},
  };
  return scenes;
}

TEST(PixelScenes, RefusedArgumentsLeaveTheBufferUntouched) {
  struct Case {
    const char* what;
    bool nullPixels;
    int32_t w, h;
    uint32_t count;
  };
  // The sizes and counts just past the limits, 16385 and 10001, pair with the accepted 16384 and
  // 10000 in the next test. Several cases describe more pixels than the 8 x 8 buffer holds, so the
  // refusal has to come before the first write.
  const Case cases[] = {
      {"null pixels", true, 8, 8, 10},       {"width 0", false, 0, 8, 10},          {"height 0", false, 8, 0, 10},
      {"negative width", false, -8, 8, 10},  {"negative height", false, 8, -1, 10}, {"width 16385", false, 16385, 1, 10},
      {"height 16385", false, 1, 16385, 10}, {"count 10001", false, 8, 8, 10001},   {"count 2^32 - 1", false, 8, 8, 0xFFFFFFFFu}};
  for (const Scene& scene : Scenes()) {
    for (const Case& c : cases) {
      GuardedImage image(8, 8);
      // Clear is requested, so a scene that cleared before checking its arguments would overwrite
      // the sentinel.
      EXPECT_EQ(scene.call(c.nullPixels ? nullptr : image.data(), c.w, c.h, c.count, 3, kA, kB, kBackground, 1), VELMOOR_INVALID_ARGUMENT)
          << scene.name << ": " << c.what;
      EXPECT_TRUE(image.AllEqual(kSentinel)) << scene.name << ": " << c.what;
    }
  }
}

TEST(PixelScenes, AcceptTheLargestSizesAndCountAndStayInside) {
  for (const Scene& scene : Scenes()) {
    // One-pixel-wide and one-pixel-high buffers are smaller than many items, which forces clipping
    // at opposite edges at once. The guard words catch writes just outside.
    for (const auto [w, h] : {std::pair{16384, 1}, std::pair{1, 16384}, std::pair{1, 1}, std::pair{13, 7}}) {
      GuardedImage image(w, h);
      EXPECT_EQ(scene.call(image.data(), w, h, 10000, 77, kA, kB, kBackground, 1), VELMOOR_OK) << scene.name << " " << w << "x" << h;
      EXPECT_TRUE(image.GuardsIntact()) << scene.name << " " << w << "x" << h;
    }
  }
}

TEST(PixelScenes, CountZeroOnlyClears) {
  for (const Scene& scene : Scenes()) {
    GuardedImage cleared(9, 4), kept(9, 4);
    // The background carries a top byte of 0xFF here but must be stored as 0x00101010, so the
    // clear masks it as well.
    EXPECT_EQ(scene.call(cleared.data(), 9, 4, 0, 5, kA, kB, 0xFF101010u, 1), VELMOOR_OK);
    EXPECT_TRUE(cleared.AllEqual(kBackground)) << scene.name;
    EXPECT_EQ(scene.call(kept.data(), 9, 4, 0, 5, kA, kB, kBackground, 0), VELMOOR_OK);
    EXPECT_TRUE(kept.AllEqual(kSentinel)) << scene.name;
  }
}

// Without a clear, every pixel either keeps its old value (top byte and
// all) or takes a masked item colour; with a clear, the same items land on
// the background. Repeated calls give the same pixels.
TEST(PixelScenes, DrawOnlyTheirItemsAndAreDeterministic) {
  for (const Scene& scene : Scenes()) {
    for (uint32_t frame : {0u, 1u, 1234567u, 0xFFFFFFFFu}) {
      GuardedImage overlay(97, 61), cleared(97, 61), again(97, 61);
      // The same 300 items are drawn over the sentinel once and over a cleared background twice.
      // The item colours carry top bytes 0xAA and 0xBB, which must not reach the buffer.
      ASSERT_EQ(scene.call(overlay.data(), 97, 61, 300, frame, 0xAA0000FFu, 0xBB00FF00u, kBackground, 0), VELMOOR_OK);
      ASSERT_EQ(scene.call(cleared.data(), 97, 61, 300, frame, 0xAA0000FFu, 0xBB00FF00u, kBackground, 1), VELMOOR_OK);
      ASSERT_EQ(scene.call(again.data(), 97, 61, 300, frame, 0xAA0000FFu, 0xBB00FF00u, kBackground, 1), VELMOOR_OK);
      EXPECT_EQ(cleared.Pixels(), again.Pixels()) << scene.name << " frame " << frame;
      size_t drawn = 0;
      const std::vector<uint32_t> o = overlay.Pixels(), c = cleared.Pixels();
      for (size_t i = 0; i < o.size(); ++i) {
        ASSERT_TRUE(o[i] == kSentinel || o[i] == kA || o[i] == kB) << scene.name;
        // The overlay serves as a mask: where it still holds the sentinel the cleared picture must
        // show the background, and elsewhere both must agree.
        ASSERT_EQ(c[i], o[i] == kSentinel ? kBackground : o[i]) << scene.name;
        drawn += o[i] != kSentinel;
      }
      // Without this, a scene that drew nothing would pass the checks above.
      EXPECT_GT(drawn, 0u) << scene.name << " frame " << frame;
    }
  }
}

struct Item {
  int32_t x, y, w, h;
  uint32_t color;
};
struct FirstItemsCase {
  const char* scene;
  int32_t w, h;
  uint32_t frame;
  std::vector<Item> items;
};

// The first items of each scene, drawn alone on a cleared buffer.
TEST(PixelScenes, FirstItemsLandWhereTheFormulasPutThem) {
  // Each list holds items 0 to n - 1 in drawing order. Swarm's first square moves from (0, 0) to
  // (20, 30) in ten frames, 2 right and 3 down per frame; times 0xFFFFFFFF in 32 bits that wraps
  // to -2 and -3.
  const FirstItemsCase cases[] = {
      {"Starfield", 100, 100, 0, {{0, 0, 1, 1, kA}, {5, 34, 2, 2, kA}, {10, 69, 2, 2, kA}, {15, 4, 1, 1, kA}}},
      {"RectField", 100, 100, 0, {{0, 0, 3, 3, kA}, {19, 62, 4, 10, kB}, {42, 21, 5, 10, kA}, {61, 83, 7, 10, kB}}},
      {"Swarm", 100, 100, 0, {{0, 0, 5, 5, kA}, {79, 53, 5, 5, kA}, {18, 70, 5, 5, kA}, {61, 17, 5, 5, kA}}},
      {"Swarm", 100, 100, 10, {{20, 30, 5, 5, kA}, {49, 83, 5, 5, kA}, {58, 20, 5, 5, kA}, {11, 43, 5, 5, kA}}},
      // Wrapped products put the first square at (-2, -3): only 3 x 2 pixels show.
      {"Swarm", 100, 100, 0xFFFFFFFFu, {{-2, -3, 5, 5, kA}}},
      // The third particle's r * sin a is about -21.9, truncated to -21: y = 79.
      {"Particles", 200, 200, 0, {{120, 100, 3, 3, kA}, {85, 114, 4, 4, kB}, {101, 79, 5, 5, kA}, {113, 118, 6, 6, kB}}},
  };
  for (const FirstItemsCase& c : cases) {
    // The result is dereferenced unchecked, so the name in a case must match one in the table
    // exactly.
    const Scene& scene = *std::find_if(Scenes().begin(), Scenes().end(), [&](const Scene& s) { return s.name == c.scene; });
    GuardedImage image(c.w, c.h), expected(c.w, c.h, kBackground);
    for (const Item& item : c.items) expected.Paint(item.x, item.y, item.w, item.h, item.color);
    // The count is the length of the list, so the scene draws just the listed items and an extra
    // or misplaced one shows up as a difference.
    ASSERT_EQ(scene.call(image.data(), c.w, c.h, static_cast<uint32_t>(c.items.size()), c.frame, kA, kB, kBackground, 1), VELMOOR_OK);
    EXPECT_EQ(image.Pixels(), expected.Pixels()) << c.scene << " frame " << c.frame;
  }
}

TEST(PixelScenes, RectanglesPastTheBottomEdgeAreClipped) {
  // In 64 x 64 at frame 0, rectangle 5 is 10 x 9 at (19, 61), in colour B:
  // only rows 61..63 of columns 19..28 exist.
  GuardedImage five(64, 64), six(64, 64);
  // Drawing five and then six rectangles isolates the one with index 5: outside its visible part
  // the two pictures must be identical, whatever the earlier rectangles cover.
  ASSERT_EQ(VelmoorRaster_RectField(five.data(), 64, 64, 5, 0, kA, kB, kBackground, 1), VELMOOR_OK);
  ASSERT_EQ(VelmoorRaster_RectField(six.data(), 64, 64, 6, 0, kA, kB, kBackground, 1), VELMOOR_OK);
  EXPECT_TRUE(six.GuardsIntact());
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const bool inRect5 = x >= 19 && x < 29 && y >= 61;
      EXPECT_EQ(six.at(x, y), inRect5 ? kB : five.at(x, y)) << x << "," << y;
    }
  }
}

// A square is 5 pixels wide and starts at x 0 or 1, so it reaches column 5 at most.
TEST(PixelScenes, NarrowSwarmsBounceBetweenTheFirstTwoColumns) {
  // 13 pixels or fewer across leave a bounce range of 1: x is u rem 2.
  for (int32_t w : {1, 6, 13}) {
    GuardedImage image(w, 200);
    ASSERT_EQ(VelmoorRaster_Swarm(image.data(), w, 200, 40, 3, kA, kBackground, 1), VELMOOR_OK);
    EXPECT_TRUE(image.GuardsIntact());
    for (int32_t y = 0; y < 200; ++y) {
      // Only width 13 has columns from 6 on to compare; at widths 1 and 6 this loop is empty and
      // the guard check does the work.
      for (int32_t x = 6; x < w; ++x) EXPECT_EQ(image.at(x, y), kBackground) << "width " << w << " at " << x << "," << y;
    }
  }
}

}  // namespace
