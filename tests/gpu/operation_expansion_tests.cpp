// ExpandOperation against VelmoorRaster: every scene kind must yield the
// items of the CPU scene of that kind, as Draw commands.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/cube_projection.h"
#include "gpu/operations/expand_operation.h"
#include "gpu/operations/gpu_cube_table.h"
#include "velmoor/raster.h"

namespace {

using velmoor::DrawCommand;
using velmoor::ExpandOperation;
using velmoor::Operation;

constexpr uint32_t kA = 0xAA0000FFu, kB = 0xBB00FF00u;  // top bytes set: they must not reach the commands
constexpr uint32_t kBackground = 0x101010u;
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min(), kIntMax = std::numeric_limits<int32_t>::max();
constexpr uint32_t kUintMax = std::numeric_limits<uint32_t>::max();

std::vector<DrawCommand> Expand(const Operation& op, uint32_t width, uint32_t height) {
  std::vector<DrawCommand> out;
  EXPECT_TRUE(ExpandOperation(out, op, width, height)) << "kind " << op.kind << " count " << op.count << " frame " << op.frame;
  return out;
}

TEST(ExpandOperation, RefusesBadOperationsAndAppendsNothing) {
  struct Case {
    const char* what;
    Operation op;
  };
  // The rows step past the limits: 10,000 items, 256 cubes, a frame within 1,000,000 of zero,
  // kinds 1 to 5. INT_MIN is worth a row because its absolute value does not fit in an int32_t.
  // Kind -1 is refused even with a count of 0.
  const Case cases[] = {
      {"count 10,001", {1, 10001, 0, kA, kB, 0}},
      {"count -1", {2, -1, 0, kA, kB, 0}},
      {"count INT_MIN", {3, kIntMin, 0, kA, kB, 0}},
      {"257 cubes", {4, 257, 0, kA, kB, 0}},
      {"cubes over the item limit", {4, 10001, 0, kA, kB, 0}},
      {"frame 1,000,001", {5, 10, 1000001, kA, kB, 0}},
      {"frame -1,000,001", {1, 10, -1000001, kA, kB, 0}},
      {"frame INT_MAX", {4, 1, kIntMax, kA, kB, 0}},
      {"frame INT_MIN", {2, 1, kIntMin, kA, kB, 0}},
      {"kind 0", {0, 1, 0, kA, kB, 0}},
      {"kind 6", {6, 1, 0, kA, kB, 0}},
      {"kind -1", {-1, 0, 0, kA, kB, 0}},
  };
  const DrawCommand earlier{3, 1, 2, 3, 4, 0xFF123456u, 7};
  for (const Case& c : cases) {
    // Starting with one command in place tells a refusal that leaves the vector alone from one
    // that clears it.
    std::vector<DrawCommand> out{earlier};
    EXPECT_FALSE(ExpandOperation(out, c.op, 64, 64)) << c.what;
    ASSERT_EQ(out.size(), 1u) << c.what;
    EXPECT_EQ(out[0].color, earlier.color) << c.what;
  }
}

TEST(ExpandOperation, AcceptsTheLimitsAndAppendsOneCommandPerItemAndTwelvePerCube) {
  struct Case {
    Operation op;
    size_t commands;
  };
  // The largest counts are taken with frames up to both ends of the range. 256 cubes of 12 edges
  // give 3,072 commands, and a count of 0 is valid and gives none.
  const Case cases[] = {
      {{1, 10000, 1000000, kA, kB, 0}, 10000},
      {{2, 10000, -1000000, kA, kB, 0}, 10000},
      {{3, 10000, 0, kA, kB, 0}, 10000},
      {{5, 10000, -1, kA, kB, 0}, 10000},
      {{4, 256, 1000000, kA, kB, 0}, 3072},
      {{4, 256, -1000000, kA, kB, 0}, 3072},
      {{4, 0, 0, kA, kB, 0}, 0},
      {{1, 0, 5, kA, kB, 0}, 0},
  };
  for (const Case& c : cases) {
    const DrawCommand earlier{2, 9, 9, 9, 0, 0x00ABCDEFu, 0};
    std::vector<DrawCommand> out{earlier};
    ASSERT_TRUE(ExpandOperation(out, c.op, 640, 480)) << "kind " << c.op.kind;
    ASSERT_EQ(out.size(), c.commands + 1) << "kind " << c.op.kind;
    EXPECT_EQ(out[0].color, earlier.color) << "appends after what is there";
    // The count worked out from the operation alone must agree with what the expansion appended.
    EXPECT_EQ(velmoor::ExpandedCommandCount(c.op), c.commands);
  }
}

// Every extent the export lets through to the expansion (it refuses widths
// above 16,384 only afterwards) must give defined commands: UBSan watches.
TEST(ExpandOperation, EveryExtentGivesDefinedCommands) {
  const std::array<uint32_t, 2> extents[] = {{kUintMax, kUintMax}, {0x80000000u, 1}, {1, 0x80000001u}, {16385, 16385}, {1, 1}, {111, 125}};
  for (const auto [w, h] : extents) {
    for (int32_t kind = 1; kind <= 5; ++kind) {
      for (int32_t frame : {-1000000, -1, 0, 999999}) {
        const std::vector<DrawCommand> out = Expand({kind, kind == 4 ? 256 : 10000, frame, kA, kB, 0}, w, h);
        for (const DrawCommand& c : out) {
          if (kind == 1 || kind == 5) {
            // With a width above INT_MAX the remainder can come out negative in x1; the cast back
            // to unsigned restores it for the comparison.
            ASSERT_LT(static_cast<uint32_t>(c.x1), w);  // a remainder of the width
            ASSERT_LT(static_cast<uint32_t>(c.y1), h);
          }
        }
      }
    }
  }
}

struct Rect {
  int32_t x, y, w, h;
  uint32_t color;
};
struct FirstCommandsCase {
  int32_t kind;
  uint32_t width, height;
  std::vector<Rect> rects;
};

TEST(ExpandOperation, FirstItemsMatchTheSceneFormulas) {
  constexpr uint32_t a = kA & 0xFFFFFF, b = kB & 0xFFFFFF;
  // Kinds 1 and 3 draw with colorA alone, while kinds 5 and 2 take colorA and colorB by turns. The
  // numbers are written out and do not come from the CPU scenes, so a change made alike to a scene
  // and its expansion still shows here.
  const FirstCommandsCase cases[] = {
      {1, 100, 100, {{0, 0, 1, 1, a}, {5, 34, 2, 2, a}, {10, 69, 2, 2, a}, {15, 4, 1, 1, a}}},
      {5, 100, 100, {{0, 0, 3, 3, a}, {19, 62, 4, 10, b}, {42, 21, 5, 10, a}, {61, 83, 7, 10, b}}},
      {3, 100, 100, {{0, 0, 5, 5, a}, {79, 53, 5, 5, a}, {18, 70, 5, 5, a}, {61, 17, 5, 5, a}}},
      {2, 200, 200, {{120, 100, 3, 3, a}, {85, 114, 4, 4, b}, {101, 79, 5, 5, a}, {113, 118, 6, 6, b}}},
  };
  for (const FirstCommandsCase& c : cases) {
    const std::vector<DrawCommand> out = Expand({c.kind, static_cast<int32_t>(c.rects.size()), 0, kA, kB, 0}, c.width, c.height);
    ASSERT_EQ(out.size(), c.rects.size());
    for (size_t i = 0; i < out.size(); ++i) {
      const Rect& r = c.rects[i];
      // Each of these kinds expands to plain rectangles (command kind 1), particles included. The
      // bytes are compared whole, so the last field must be 0 as well.
      const DrawCommand expected{1, r.x, r.y, r.w, r.h, r.color, 0};
      EXPECT_EQ(std::memcmp(&out[i], &expected, sizeof expected), 0)
          << "kind " << c.kind << " item " << i << ": got (" << out[i].x1 << ", " << out[i].y1 << ") " << out[i].x2 << "x" << out[i].y2
          << " colour " << std::hex << out[i].color;
    }
  }
}

// The CPU scene of each kind, called with the Operation's values; the
// scenes take the frame as their own types.
uint32_t DrawScene(const Operation& op, uint32_t* pixels, int32_t w, int32_t h) {
  const auto count = static_cast<uint32_t>(op.count);
  // A negative frame wraps here, -1 becoming 0xFFFFFFFF; the particles get op.frame with its sign
  // instead.
  const auto frame = static_cast<uint32_t>(op.frame);
  switch (op.kind) {
    case 1:
      return VelmoorRaster_Starfield(pixels, w, h, count, frame, op.colorA, kBackground, 1);
    case 2:
      return VelmoorRaster_Particles(pixels, w, h, count, op.frame, op.colorA, op.colorB, kBackground, 1);
    case 3:
      return VelmoorRaster_Swarm(pixels, w, h, count, frame, op.colorA, kBackground, 1);
    case 5:
      return VelmoorRaster_RectField(pixels, w, h, count, frame, op.colorA, op.colorB, kBackground, 1);
    default:
      // Kind 4 has no case because cubes are checked as lines against ExpectedCubeLines. 99 marks
      // an unhandled kind and fails the caller's check for VELMOOR_OK.
      return 99;
  }
}

// Drawing the expanded commands on the CPU in array order gives exactly the
// pixels of the CPU scene: same items, positions, sizes, colours and order.
TEST(ExpandOperation, PixelScenesDrawnFromTheCommandsEqualTheCpuScenes) {
  const std::array<int32_t, 2> sizes[] = {{1, 1}, {13, 7}, {100, 100}, {97, 61}, {200, 200}, {640, 480}, {1920, 1080}, {16384, 2}};
  // The frames cover both signs, the step over a full turn (359, 360) and the two ends of the
  // accepted range.
  const int32_t frames[] = {0, 1, -1, 10, 359, 360, 12345, -777777, 1000000, -1000000};
  const int32_t counts[] = {1, 300, 10000};
  for (const int32_t kind : {1, 2, 3, 5}) {
    for (const auto [w, h] : sizes) {
      std::vector<uint32_t> fromCommands(static_cast<size_t>(w) * static_cast<size_t>(h));
      std::vector<uint32_t> fromScene(fromCommands.size());
      for (const int32_t frame : frames) {
        for (const int32_t count : counts) {
          const Operation op{kind, count, frame, kA, kB, 0};
          const std::vector<DrawCommand> commands = Expand(op, static_cast<uint32_t>(w), static_cast<uint32_t>(h));
          ASSERT_EQ(commands.size(), static_cast<size_t>(count));
          // The scene is given colorA with its top byte and the commands carry it without, so the
          // mask is checked on the commands before the pixels are compared.
          for (const DrawCommand& c : commands) ASSERT_EQ(c.color & 0xFF000000u, 0u) << "kind " << kind << ": colours are masked";
          ASSERT_EQ(VelmoorRaster_RenderCommands(fromCommands.data(), w, h, commands.data(), count, kBackground, 1), VELMOOR_OK);
          ASSERT_EQ(DrawScene(op, fromScene.data(), w, h), VELMOOR_OK);
          ASSERT_EQ(fromCommands, fromScene) << "kind " << kind << " on " << w << "x" << h << " frame " << frame << " count " << count;
        }
      }
    }
  }
}

// The cube field, worked out here from the layout rules themselves: centre
// (137 i mod max(W - 110, 1) + 55, 83 i mod max(H - 124, 1) + 62), entry
// (a * 5 + i mod 5) * 4 + i mod 4 with a = frame mod 360 in 0..359, edges
// in their drawing order.
std::vector<DrawCommand> ExpectedCubeLines(int32_t count, int32_t frame, uint64_t w, uint64_t h, uint32_t color) {
  // Corners are numbered 0 to 7 so that an edge joins two numbers differing in one bit, such as 1
  // and 5. The order of the pairs counts, as the lines are compared in sequence.
  static constexpr int kEdges[12][2] = {{0, 1}, {0, 2}, {0, 4}, {1, 3}, {1, 5}, {2, 3}, {2, 6}, {3, 7}, {4, 5}, {4, 6}, {5, 7}, {6, 7}};
  // The remainder keeps the sign of the frame, so 360 is added and the remainder taken again: -1
  // gives 359, and -1,000,000 gives -280 and then 80.
  const int a = ((frame % 360) + 360) % 360;
  // The comparison comes before the subtraction because w and h are unsigned: for w = 1, w - 110
  // would wrap to a huge value. At 640 x 480 the moduli are 530 and 356, so cube 4 is centred on
  // (548 mod 530 + 55, 332 + 62) = (73, 394).
  const uint64_t mx = w > 111 ? w - 110 : 1, my = h > 125 ? h - 124 : 1;
  std::vector<DrawCommand> lines;
  for (int32_t i = 0; i < count; ++i) {
    const auto cx = static_cast<int32_t>(137 * static_cast<uint64_t>(i) % mx + 55);
    const auto cy = static_cast<int32_t>(83 * static_cast<uint64_t>(i) % my + 62);
    const velmoor::CubeProjectionEntry e = velmoor::ComputeCubeProjectionEntry(a, i % 5, i % 4);
    for (const auto& edge : kEdges) {
      lines.push_back({3, cx + e.x[edge[0]], cy + e.y[edge[0]], cx + e.x[edge[1]], cy + e.y[edge[1]], color, 1});
    }
  }
  return lines;
}

bool SameCommands(const std::vector<DrawCommand>& x, const std::vector<DrawCommand>& y) {
  // An empty vector may have a null data(), which memcmp must not be given.
  return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(DrawCommand)) == 0);
}

TEST(ExpandOperation, CubeFieldYieldsTwelveEdgeLinesPerCube) {
  // 111 x 125 is the largest surface on which the cubes all share the centre (55, 62); at 112 x
  // 126 the moduli become 2 and the centres begin to differ.
  const std::array<uint32_t, 2> sizes[] = {{640, 480}, {111, 125}, {1, 1}, {1920, 1080}, {112, 126}, {kUintMax, kUintMax}};
  for (const auto [w, h] : sizes) {
    for (const int32_t frame : {0, 1, 359, 360, -1, -359, 12345, 1000000, -1000000}) {
      const std::vector<DrawCommand> lines = Expand({4, 256, frame, kA, kB, 0}, w, h);
      EXPECT_TRUE(SameCommands(lines, ExpectedCubeLines(256, frame, w, h, kA & 0xFFFFFF))) << w << "x" << h << " frame " << frame;
    }
  }
  // The first edge of cube 0 (size 52, 0 degrees) centred on (55, 62).
  const std::vector<DrawCommand> first = Expand({4, 1, 0, 0x00FFFFFFu, 0, 0}, 640, 480);
  ASSERT_EQ(first.size(), 12u);
  // Corner 0 lies at (-40, -21) and corner 1 at (40, -21) from the centre, so the line runs from x
  // = 55 - 40 = 15 to 55 + 40 = 95 at y = 62 - 21 = 41.
  const DrawCommand edge0{3, 15, 41, 95, 41, 0x00FFFFFFu, 1};
  EXPECT_EQ(std::memcmp(&first[0], &edge0, sizeof edge0), 0);
}

TEST(ExpandOperation, CubeTurnsRepeatEvery360Frames) {
  const auto cubes = [](int32_t frame) { return Expand({4, 256, frame, kA, kB, 0}, 1024, 768); };
  EXPECT_TRUE(SameCommands(cubes(360), cubes(0)));
  EXPECT_TRUE(SameCommands(cubes(-1), cubes(359)));
  // 2,778 turns are 1,000,080 frames, so the right side is frame 80, the angle that -1,000,000
  // comes to as well.
  EXPECT_TRUE(SameCommands(cubes(-1000000), cubes(-1000000 + 360 * 2778)));
  // Without this, an expansion that ignored the frame would pass the checks above.
  EXPECT_FALSE(SameCommands(cubes(1), cubes(0)));
}

TEST(GpuCubeProjectionTable, HoldsTheProjectedCubesOfEveryAngleSpeedAndSize) {
  const velmoor::CubeProjectionEntry* table = velmoor::GpuCubeProjectionTable();
  ASSERT_EQ(table, velmoor::GpuCubeProjectionTable()) << "one table for the process";
  const velmoor::CubeProjectionEntry size52 = table[velmoor::CubeProjectionIndex(0, 0, 0)];
  const velmoor::CubeProjectionEntry size79 = table[velmoor::CubeProjectionIndex(0, 0, 3)];
  // Corner offsets from the cube's centre at angle 0, written out as numbers. The loop below
  // compares the table with ComputeCubeProjectionEntry, so a change in that function's own results
  // shows here and not there.
  const std::array<int32_t, 8> x52{-40, 40, -32, 32, -25, 25, -21, 21}, y52{-21, -21, 42, 42, -32, -32, 11, 11};
  const std::array<int32_t, 8> x79{-61, 61, -49, 49, -38, 38, -33, 33}, y79{-33, -33, 63, 63, -49, -49, 17, 17};
  for (size_t v = 0; v < 8; ++v) {
    EXPECT_EQ(size52.x[v], x52[v]);
    EXPECT_EQ(size52.y[v], y52[v]);
    EXPECT_EQ(size79.x[v], x79[v]);
    EXPECT_EQ(size79.y[v], y79[v]);
  }
  // Goes through 360 x 5 x 4 = 7,200 entries, by angle, speed and size.
  for (int a = 0; a < 360; ++a) {
    for (int k = 0; k < 5; ++k) {
      for (int d = 0; d < 4; ++d) {
        const velmoor::CubeProjectionEntry expected = velmoor::ComputeCubeProjectionEntry(a, k, d);
        ASSERT_EQ(std::memcmp(&table[velmoor::CubeProjectionIndex(a, k, d)], &expected, sizeof expected), 0) << a << " " << k << " " << d;
      }
    }
  }
}

}  // namespace
