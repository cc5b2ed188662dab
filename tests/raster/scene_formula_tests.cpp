// The scene formulas both libraries compile in. Built with strict floating
// point, as every user of the particle spiral must be.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "common/scene_formulas.h"

namespace {

using namespace velmoor::scene;

// The GPU expansion computes each item's hash on its own; the CPU scenes
// step a running hash. Both must pass through the same values.
TEST(SceneFormulas, ItemHashesEqualTheRunningHash) {
  for (uint32_t frame : {0u, 1u, 999u, 0x80000000u, 0xFFFFFFFFu, 4000000000u}) {
    uint32_t star = StarHash(0, frame), rect = RectHash(0, frame);
    EXPECT_EQ(star, frame * 0xAC564B05u);
    EXPECT_EQ(rect, frame * 0xC2B2AE3Du);
    for (uint32_t i = 0; i < 20000; ++i, star = NextStarHash(star), rect = NextRectHash(rect)) {
      ASSERT_EQ(StarHash(i, frame), star) << "star " << i << " frame " << frame;
      ASSERT_EQ(RectHash(i, frame), rect) << "rect " << i << " frame " << frame;
    }
  }
  EXPECT_EQ(RectHash(1, 0), 0x85EBCA77u);  // subtracting the step is adding its complement
}

TEST(SceneFormulas, SwarmPositionsBounceAndNegativeTravelStaysNegative) {
  struct Case {
    uint32_t travel, extent;
    int32_t expected;
  };
  // Extent 100 bounces over 0..88 with a span of 176.
  const Case cases[] = {
      {0, 100, 0},
      {88, 100, 88},
      {89, 100, 87},
      {175, 100, 1},
      {176, 100, 0},
      {177, 100, 1},
      {0xFFFFFFFEu, 100, -2},    // -2 rem 176
      {0xFFFFFF50u, 100, 0},     // -176 rem 176
      {0x80000000u, 100, -112},  // INT32_MIN rem 176
      {0xFFFFFF9Eu, 100, -98},   // negative values are never bounced
      {5, 13, 1},                // 13 or fewer: range 1, span 2
      {6, 13, 0},
      {5, 1, 1},
      {7, 14, 1},  // range 2, span 4: 3 turns back to 1
      // Extents no surface has, as the GPU expansion may still be handed.
      {0x7FFFFFFFu, 0xFFFFFFFFu, 0x7FFFFFFF},
      {0x7FFFFFFFu, 0x8000000Au, 0x7FFFFFFD},
  };
  for (const Case& c : cases) EXPECT_EQ(SwarmBounce(c.travel, c.extent), c.expected) << c.travel << " in " << c.extent;

  // Square 12 starts from phases 97 * 12 = 1164 (past the turn at 988, so
  // at 1976 - 1164 = 812, moving back) and 53 * 12 = 636, and moves by
  // (12 mod 7) + 2 across and (12 mod 5) + 3 down per frame.
  const Point p = SwarmPosition(12, 0, 1000, 1000), q = SwarmPosition(12, 1, 1000, 1000);
  EXPECT_EQ(p.x, 812);
  EXPECT_EQ(p.y, 636);
  EXPECT_EQ(q.x, 812 - 7);
  EXPECT_EQ(q.y, 636 + 5);
}

TEST(SceneFormulas, SpiralFollowsTheGoldenAngleAndTruncatesTowardZero) {
  for (int32_t frame : {0, 1, -77, 100000, INT32_MIN}) {
    ParticleSpiral spiral(frame, 640, 480);
    const double a = static_cast<double>(frame) * 0.037;
    for (uint32_t i = 0; i < 10000; ++i) {
      const Particle p = spiral.Next();
      const double angle = a + i * 2.399963229728653, r = i % 150 + 20.0;
      // The running rotation drifts from a fresh cosine by far less than a
      // pixel over the longest spiral a scene may draw.
      ASSERT_NEAR(p.x, std::trunc(r * std::cos(angle)) + 320, 1.0) << "particle " << i << " frame " << frame;
      ASSERT_NEAR(p.y, std::trunc(r * std::sin(angle)) + 240, 1.0) << "particle " << i << " frame " << frame;
      ASSERT_EQ(p.size, static_cast<int32_t>(i % 5 + 3));
      ASSERT_EQ(p.colorB, i % 2 == 1);
    }
  }
  // Particle 2 at frame 0: r * sin(2 * golden angle) is about -21.9.
  ParticleSpiral spiral(0, 200, 200);
  spiral.Next();
  spiral.Next();
  EXPECT_EQ(spiral.Next().y, 100 - 21);
}

}  // namespace
