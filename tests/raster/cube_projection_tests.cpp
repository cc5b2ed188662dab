// The cube projection table and the cube-field layout shared by both
// libraries: entries, their order, the angle step and the centres.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "common/cube_projection.h"

namespace velmoor {
namespace {

using Offsets = std::array<int32_t, 16>;

Offsets OffsetsOf(const CubeProjectionEntry& entry) {
  Offsets all{};
  for (int v = 0; v < 8; ++v) {
    all[static_cast<size_t>(v)] = entry.x[v];
    all[static_cast<size_t>(v) + 8] = entry.y[v];
  }
  return all;
}

TEST(CubeProjection, EntriesAtZeroDegrees) {
  struct Case {
    int sizeStep;
    Offsets offsets;
  };
  const Case cases[] = {
      {0, {-40, 40, -32, 32, -25, 25, -21, 21, -21, -21, 42, 42, -32, -32, 11, 11}},
      {3, {-61, 61, -49, 49, -38, 38, -33, 33, -33, -33, 63, 63, -49, -49, 17, 17}},
  };
  for (const Case& c : cases) EXPECT_EQ(OffsetsOf(ComputeCubeProjectionEntry(0, 0, c.sizeStep)), c.offsets) << "size step " << c.sizeStep;
}

// FNV-1a over the little-endian bytes of all 7,200 x 16 offsets in index
// order. Any change of formula, rounding order, contraction into fused
// multiply-adds or of the sine and cosine used shows here.
TEST(CubeProjection, WholeTableChecksum) {
  std::vector<CubeProjectionEntry> table(kCubeProjectionEntries);
  FillCubeProjectionTable(table.data());
  uint64_t hash = 0xcbf29ce484222325u;
  int64_t sum = 0;
  for (const CubeProjectionEntry& entry : table) {
    for (int32_t value : OffsetsOf(entry)) {
      sum += value;
      const auto bits = static_cast<uint32_t>(value);
      for (int byte = 0; byte < 4; ++byte) {
        hash ^= (bits >> (8 * byte)) & 0xFFu;
        hash *= 0x100000001b3u;
      }
    }
  }
  EXPECT_EQ(hash, 0x2d359e6c77064c4du);
  EXPECT_EQ(sum, -9712);
}

TEST(CubeProjection, FillPutsEachEntryAtItsIndex) {
  std::vector<CubeProjectionEntry> table(kCubeProjectionEntries);
  FillCubeProjectionTable(table.data());
  struct Case {
    int a, k, d;
  };
  const Case cases[] = {{0, 0, 0}, {0, 0, 3}, {1, 4, 2}, {90, 1, 0}, {359, 4, 3}};
  for (const Case& c : cases) {
    const size_t index = CubeProjectionIndex(c.a, c.k, c.d);
    EXPECT_EQ(index, static_cast<size_t>((c.a * 5 + c.k) * 4 + c.d));
    EXPECT_EQ(OffsetsOf(table[index]), OffsetsOf(ComputeCubeProjectionEntry(c.a, c.k, c.d))) << c.a << "," << c.k << "," << c.d;
  }
  // The same turn reached through different speeds gives the same entry:
  // 2 degrees at speed 1 (a = 2, k = 0) and (a = 1, k = 1).
  EXPECT_EQ(OffsetsOf(table[CubeProjectionIndex(2, 0, 1)]), OffsetsOf(table[CubeProjectionIndex(1, 1, 1)]));
}

TEST(CubeProjection, AngleStepIsTheNonNegativeRemainder) {
  struct Case {
    int32_t frame;
    int step;
  };
  const Case cases[] = {{0, 0}, {359, 359}, {360, 0}, {-1, 359}, {-360, 0}, {-361, 359}, {INT32_MAX, 127}, {INT32_MIN, 232}};
  for (const Case& c : cases) EXPECT_EQ(CubeAngleStep(c.frame), c.step) << c.frame;
}

TEST(CubeProjection, CubeEntryIndexUsesSpeedAndSizeOfTheCube) {
  EXPECT_EQ(CubeEntryIndex(0, 0), CubeProjectionIndex(0, 0, 0));
  EXPECT_EQ(CubeEntryIndex(10, 7), CubeProjectionIndex(10, 2, 3));
  EXPECT_EQ(CubeEntryIndex(359, 255), CubeProjectionIndex(359, 0, 3));
}

TEST(CubeProjection, Centres) {
  struct Case {
    int cube;
    int32_t width, height;
    CubeCenter center;
  };
  const Case cases[] = {
      {0, 640, 480, {55, 62}},
      {1, 640, 480, {192, 145}},
      {5, 640, 480, {210, 121}},
      // Areas of at most 111 x 125 put every cube on (55, 62).
      {0, 111, 125, {55, 62}},
      {7, 111, 125, {55, 62}},
      {255, 1, 1, {55, 62}},
      // One pixel more and the cubes spread: the modulus becomes 2.
      {1, 112, 126, {56, 63}},
      {2, 112, 126, {55, 62}},
      {255, INT32_MAX, INT32_MAX, {137 * 255 + 55, 83 * 255 + 62}},
  };
  for (const Case& c : cases) {
    const CubeCenter got = CubeCenterFor(c.cube, c.width, c.height);
    EXPECT_EQ(got.x, c.center.x) << "cube " << c.cube << " in " << c.width << "x" << c.height;
    EXPECT_EQ(got.y, c.center.y) << "cube " << c.cube << " in " << c.width << "x" << c.height;
  }
}

TEST(CubeProjection, EdgeLinesRunFromVertexToVertex) {
  const auto lines = CubeEdgeLines(ComputeCubeProjectionEntry(0, 0, 0), CubeCenter{55, 62});
  // Edge (0, 1) of cube 0 at frame 0.
  EXPECT_EQ(lines[0].x1, 15);
  EXPECT_EQ(lines[0].y1, 41);
  EXPECT_EQ(lines[0].x2, 95);
  EXPECT_EQ(lines[0].y2, 41);
  // The last edge (6, 7): x offsets -21, 21 and y offset 11.
  EXPECT_EQ(lines[11].x1, 34);
  EXPECT_EQ(lines[11].y1, 73);
  EXPECT_EQ(lines[11].x2, 76);
  EXPECT_EQ(lines[11].y2, 73);
}

}  // namespace
}  // namespace velmoor
