// Long lines drawn on the CPU with the shader's rules: the search for steps
// that land in a range modulo m, the reduction that finds near returns, and
// the drawing held to the plain walk of every step.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "gpu/render/modular_search.h"
#include "gpu/render/near_return.h"
#include "gpu/render/shader_line_draw.h"
#include "gpu/render/shader_rules.h"
#include "tests/gpu/gpu_test_support.h"

namespace velmoor::test {
namespace {

std::optional<uint64_t> FirstByWalking(uint64_t a, uint64_t m, uint64_t lo, uint64_t hi, uint64_t limit) {
  for (uint64_t x = 0; x < limit; ++x)
    if ((a * x) % m >= lo && (a * x) % m <= hi) return x;
  return std::nullopt;
}

TEST(ModularSearch, FindsTheFirstMultipleInEveryRangeOfSmallModuli) {
  // Every multiplier (and some at or above m), every range: the sequence
  // repeats within m steps, so walking 2m finds it or proves there is none.
  for (uint64_t m = 1; m <= 36; ++m)
    for (uint64_t a = 0; a < m + 3; ++a)
      for (uint64_t lo = 0; lo < m; ++lo)
        for (uint64_t hi = lo; hi < m; ++hi)
          ASSERT_EQ(FirstMultipleInRange(a, m, lo, hi), FirstByWalking(a, m, lo, hi, 2 * m))
              << "a " << a << " m " << m << " [" << lo << ", " << hi << "]";
}

TEST(ModularSearch, FindsTheNextStepInRangeModulo2To32) {
  constexpr uint64_t kModulus = uint64_t{1} << 32;
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const auto start = static_cast<uint32_t>(random());
    // Multipliers of every size, including ones with many factors of 2.
    const auto a = static_cast<uint32_t>(i % 4 == 0 ? random() << (random() % 32) : random() >> (random() % 32));
    const auto lo = static_cast<uint32_t>(random());
    const uint32_t hi = lo + static_cast<uint32_t>(std::min<uint64_t>(random() >> (random() % 64), UINT32_MAX - lo));
    const std::optional<uint64_t> t = StepsUntilInRange(start, a, lo, hi);
    // A short walk shows the answer is the first; past it, only that it lands.
    const auto landsAt = [&](uint64_t steps) {
      const uint32_t v = start + a * static_cast<uint32_t>(steps);
      return v >= lo && v <= hi;
    };
    uint64_t walked = 0;
    while (walked < 2000 && !landsAt(walked)) ++walked;
    if (walked < 2000) {
      ASSERT_EQ(t, walked) << start << " + " << a << " t in [" << lo << ", " << hi << "]";
    } else if (t) {
      ASSERT_GE(*t, 2000u);
      ASSERT_LT(*t, kModulus);
      ASSERT_TRUE(landsAt(*t));
    }
  }
  // With a multiplier of 2^31 only two values are ever reached.
  EXPECT_EQ(StepsUntilInRange(5, 0x80000000u, 6, 0x80000004u), std::nullopt);
  EXPECT_EQ(StepsUntilInRange(5, 0x80000000u, 6, 0x80000005u), 1u);
}

TEST(NearReturn, StepsAreExactAndShort) {
  std::mt19937 random(3);
  for (int i = 0; i < 2000; ++i) {
    const auto dx = static_cast<int32_t>(random()), dy = static_cast<int32_t>(i % 3 == 0 ? random() % 1000 : random());
    uint64_t best = UINT64_MAX;
    for (const ReturnStep& step : NearReturnSteps(dx, dy)) {
      if (step.steps == 0) continue;
      ASSERT_GE(step.steps, 1);
      EXPECT_EQ(step.dx, static_cast<int32_t>(static_cast<uint32_t>(dx) * static_cast<uint32_t>(step.steps)));
      EXPECT_EQ(step.dy, static_cast<int32_t>(static_cast<uint32_t>(dy) * static_cast<uint32_t>(step.steps)));
      best = std::min<uint64_t>(best, static_cast<uint64_t>(step.steps + std::abs(step.dx) + std::abs(step.dy)));
    }
    // A lattice of determinant 2^64 has a vector within about 2^22 in each
    // coordinate; the reduction comes within a small factor of it.
    EXPECT_LT(best, uint64_t{1} << 25) << dx << ", " << dy;
  }
}

// The plain walk of every step, as the shader does it.
std::set<std::pair<int32_t, int32_t>> WalkedPixels(const VelmoorDrawCommand& c, uint32_t w, uint32_t h) {
  std::set<std::pair<int32_t, int32_t>> pixels;
  ForEachShaderPixel(c, w, h, [&](int32_t x, int32_t y) { pixels.emplace(x, y); });
  return pixels;
}

std::set<std::pair<int32_t, int32_t>> DrawnPixels(std::optional<LineWalk> walk, const VelmoorDrawCommand& c, uint32_t w, uint32_t h) {
  std::vector<uint32_t> surface(size_t{w} * h, kSentinel);
  if (walk) {
    DrawShaderLineWith(*walk, c, surface.data(), w, h, AllRows(h));
  } else {
    DrawShaderLine(c, surface.data(), w, h);
  }
  std::set<std::pair<int32_t, int32_t>> pixels;
  for (size_t i = 0; i < surface.size(); ++i) {
    if (surface[i] == kSentinel) continue;
    EXPECT_EQ(surface[i], c.color);
    pixels.emplace(static_cast<int32_t>(i % w), static_cast<int32_t>(i / w));
  }
  return pixels;
}

// Lines of every kind the walk meets: short, long without wrapping, and
// wrapping (from 46,341 steps, or with a distance of -2^31 on one axis),
// both directions, every thickness, starting on the surface or anywhere.
VelmoorDrawCommand RandomLine(std::mt19937& random, int32_t maxSteps, int32_t maxWidth) {
  const auto anywhere = [&]() -> int32_t {
    switch (random() % 6) {
      case 0:
        return INT_MIN + static_cast<int32_t>(random() % 1000);
      case 1:
        return INT_MAX - static_cast<int32_t>(random() % 1000);
      case 2:
        return static_cast<int32_t>(random());
      default:
        return static_cast<int32_t>(random() % 100) - 40;
    }
  };
  const int32_t x1 = anywhere(), y1 = anywhere();
  const auto steps = static_cast<int32_t>(1 + random() % static_cast<uint32_t>(maxSteps));
  const auto minor = static_cast<int32_t>(random() % (2 * static_cast<uint32_t>(steps) + 1)) - steps;
  const int32_t major = random() % 2 == 0 ? steps : -steps;
  int32_t dx = major, dy = minor;
  switch (random() % 5) {
    case 0:
      std::swap(dx, dy);
      break;
    case 1:
      dx = INT_MIN;
      break;  // wraps on every other step, whatever the steps
    case 2:
      dy = random() % 2 == 0 ? major : major / 2;
      break;
    default:
      break;
  }
  return Line(x1, y1, WrapAdd(x1, dx), WrapAdd(y1, dy), static_cast<int32_t>(random() % static_cast<uint32_t>(maxWidth + 3)) - 2,
              0x00C0FFEE);
}

TEST(ShaderLineDraw, EveryWalkDrawsWhatThePlainWalkDraws) {
  std::mt19937 random(29);
  struct Batch {
    int lines;
    int32_t maxSteps;
    int32_t maxWidth;  // the plain walk's cost grows with its square
  };
  for (const Batch batch : {Batch{500, 300, 12}, Batch{300, 100000, 4}, Batch{100, 400000, 4}, Batch{4, 20000000, 1}}) {
    for (int i = 0; i < batch.lines; ++i) {
      const VelmoorDrawCommand c = RandomLine(random, batch.maxSteps, batch.maxWidth);
      const uint32_t w = 1 + random() % 24, h = 1 + random() % 24;
      const auto expected = WalkedPixels(c, w, h);
      for (const std::optional<LineWalk> walk : {std::optional<LineWalk>{}, std::optional{LineWalk::kAlongX},
                                                 std::optional{LineWalk::kAlongY}, std::optional{LineWalk::kThreads}})
        ASSERT_EQ(DrawnPixels(walk, c, w, h), expected)
            << "walk " << (walk ? static_cast<int>(*walk) : -1) << ", line (" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2
            << "), width " << c.width << " on " << w << "x" << h;
    }
  }
}

// The plain stamp walk: the point of every step, with the shader's wrapping
// products, and the (2r + 1)^2 square around it, in the rows of `rows`.
// Each square is clipped before its pixels are listed, so long lines of any
// thickness stay cheap; clipping exact coordinates is the shader's clipping of
// wrapped ones, since a square reaches at most 2^30 beyond a 32-bit point.
std::set<std::pair<int32_t, int32_t>> StampWalkPixels(const VelmoorDrawCommand& c, uint32_t w, const RowWindow& rows) {
  std::set<std::pair<int32_t, int32_t>> pixels;
  const int32_t dx = WrapSub(c.x2, c.x1), dy = WrapSub(c.y2, c.y1);
  const int32_t steps = std::max(WrapAbs(dx), WrapAbs(dy));
  const int64_t r = std::max(0, c.width / 2);
  const auto stamp = [&](int64_t x, int64_t y, int64_t radius) {
    for (int64_t py = std::max(y - radius, rows.top); py <= std::min(y + radius, rows.bottom - 1); ++py)
      for (int64_t px = std::max<int64_t>(x - radius, 0); px <= std::min<int64_t>(x + radius, w - 1); ++px)
        pixels.emplace(static_cast<int32_t>(px), static_cast<int32_t>(py));
  };
  if (steps == 0) stamp(c.x1, c.y1, 0);
  for (int32_t at = 0; steps > 0 && at <= steps; ++at) {
    stamp(WrapAdd(c.x1, WrapMul(dx, at) / steps), WrapAdd(c.y1, WrapMul(dy, at) / steps), r);
    if (at == steps) break;
  }
  return pixels;
}

// Every thickness from none to far wider than the surface, lines short and
// long, with wrapping products among them, drawn into random windows of
// rows: exactly the plain walk's pixels in the window, nothing outside it.
TEST(ShaderLineDraw, RowsOfAnyThicknessAreThePlainWalksStampsInTheirWindow) {
  std::mt19937 random(41);
  for (int i = 0; i < 6000; ++i) {
    const int32_t maxSteps = i % 20 == 0 ? 120000 : (i % 2 == 0 ? 40 : 3000);
    VelmoorDrawCommand c = RandomLine(random, maxSteps, 1);
    const uint32_t w = 1 + random() % 40, h = 1 + random() % 40;
    switch (random() % 4) {
      case 0:
        c.width = static_cast<int32_t>(random() % 8) - 2;
        break;
      case 1:
        c.width = static_cast<int32_t>(random() % (4 * (w + h)));
        break;
      case 2:
        c.width = random() % 2 == 0 ? INT_MAX : INT_MIN;
        break;
      default:
        // Lines from near the surface, so their stamps land on it.
        c = Line(static_cast<int32_t>(random() % 60) - 10, static_cast<int32_t>(random() % 60) - 10,
                 static_cast<int32_t>(random() % 400) - 200, static_cast<int32_t>(random() % 400) - 200,
                 static_cast<int32_t>(random() % 30), 0x00C0FFEE);
    }
    const int64_t top = random() % (h + 1);
    const RowWindow rows{top, top + static_cast<int64_t>(random() % (h + 1 - top))};
    std::vector<uint32_t> surface(size_t{w} * h, kSentinel);
    DrawShaderLine(c, surface.data(), w, h, rows);
    std::set<std::pair<int32_t, int32_t>> drawn;
    for (size_t p = 0; p < surface.size(); ++p)
      if (surface[p] != kSentinel) drawn.emplace(static_cast<int32_t>(p % w), static_cast<int32_t>(p / w));
    ASSERT_EQ(drawn, StampWalkPixels(c, w, rows)) << "line (" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << "), width "
                                                  << c.width << " on " << w << "x" << h << ", rows " << rows.top << ".." << rows.bottom;
  }
}

std::set<std::pair<int32_t, int32_t>> Square(int32_t x, int32_t y, int32_t side) {
  std::set<std::pair<int32_t, int32_t>> pixels;
  for (int32_t dy = 0; dy < side; ++dy)
    for (int32_t dx = 0; dx < side; ++dx) pixels.emplace(x + dx, y + dy);
  return pixels;
}

// Lines too long for the plain walk in a test, against pixels it found once.
TEST(ShaderLineDraw, LinesOfBillionsOfStepsDrawWhatThePlainWalkDrew) {
  struct Case {
    const char* what;
    VelmoorDrawCommand line;
    uint32_t w, h;
    std::set<std::pair<int32_t, int32_t>> pixels;
  };
  const Case cases[] = {
      {"far from the surface, its points stay far", Line(-1000000000, 0, 1000000000, 7, 1, 1), 64, 64, {}},
      {"the largest int's steps", Line(0, 5, INT_MAX, 9, 1, 1), 16, 16, {{0, 4}, {0, 5}, {1, 5}}},
      {"the largest int's steps, 3 wide", Line(-1, INT_MIN, 3, -1, 3, 1), 4, 4, {}},
      {"2e9 steps from the surface", Line(10, 10, 2000000010, 20, 1, 1), 64, 64, Square(9, 9, 3)},
      // One wide, the walk finds the 3 x 3 pixels around (30, 40); 5 wide, their stamps.
      {"2e9 steps up and left", Line(30, 40, 30 - 1999999999, 40 + 1234567891, 1, 1), 64, 64, Square(29, 39, 3)},
      {"2e9 steps up and left, 5 wide", Line(30, 40, 30 - 1999999999, 40 + 1234567891, 4, 1), 64, 64, Square(27, 37, 7)},
  };
  for (const Case& c : cases) EXPECT_EQ(DrawnPixels(std::nullopt, c.line, c.w, c.h), c.pixels) << c.what;
}

TEST(ShaderLineDraw, ALineOfBillionsOfStepsFarFromTheSurfaceIsDecidedWithoutAWalk) {
  EXPECT_EQ(ChosenLineWalk(Line(-1000000000, 0, 1000000000, 7, 1, 1), 64, 64), LineWalk::kNone);
  EXPECT_EQ(ChosenLineWalk(Line(10, 10, 2000000010, 20, 1, 1), 64, 64), LineWalk::kThreads);
  EXPECT_EQ(ChosenLineWalk(Line(0, 0, 60000, 5, 1, 1), 64, 64), LineWalk::kAlongX);
  EXPECT_EQ(ChosenLineWalk(Line(0, 0, 300, 5, 1, 1), 64, 64), LineWalk::kUnwrapped);
  EXPECT_EQ(ChosenLineWalk(Line(3, 3, 3, 3, 9, 1), 64, 64), LineWalk::kPoint);
}

}  // namespace
}  // namespace velmoor::test
