// The cube projection table: projected vertices of a wireframe cube at every
// angle step, speed and size the cube-field scenes can show, plus the edge
// list and the centre layout both libraries draw with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmoor {

inline constexpr int kCubeAngleSteps = 360;
inline constexpr int kCubeSpeeds = 5;
inline constexpr int kCubeSizes = 4;
inline constexpr size_t kCubeProjectionEntries = size_t{kCubeAngleSteps} * kCubeSpeeds * kCubeSizes;  // 7,200
inline constexpr int kCubeEdgeCount = 12;
inline constexpr int kMaxCubes = 256;

// Offsets from the cube's centre: x of vertices 0..7, then y of vertices 0..7.
struct CubeProjectionEntry {
  int32_t x[8];
  int32_t y[8];
};
static_assert(sizeof(CubeProjectionEntry) == 64);

struct CubeEdge {
  uint8_t from;
  uint8_t to;
};

// Drawing order of the 12 edges; vertex bits: 0 = x, 1 = y, 2 = z (0 means -1).
inline constexpr std::array<CubeEdge, kCubeEdgeCount> kCubeEdges{
    {{0, 1}, {0, 2}, {0, 4}, {1, 3}, {1, 5}, {2, 3}, {2, 6}, {3, 7}, {4, 5}, {4, 6}, {5, 7}, {6, 7}}};

constexpr size_t CubeProjectionIndex(int angleStep, int speed, int sizeStep) {
  return (static_cast<size_t>(angleStep) * kCubeSpeeds + static_cast<size_t>(speed)) * kCubeSizes + static_cast<size_t>(sizeStep);
}

// The cube turned by angleStep * (speed + 1) degrees at size 52 + 9 * sizeStep.
CubeProjectionEntry ComputeCubeProjectionEntry(int angleStep, int speed, int sizeStep);

// Writes all kCubeProjectionEntries entries in index order.
void FillCubeProjectionTable(CubeProjectionEntry* entries);

// frame mod 360 as the non-negative remainder: -1 gives 359.
constexpr int CubeAngleStep(int32_t frame) {
  int a = frame % kCubeAngleSteps;
  return a < 0 ? a + kCubeAngleSteps : a;
}

// Cube i's table entry at angle step a: speed i mod 5, size i mod 4.
constexpr size_t CubeEntryIndex(int angleStep, int cube) { return CubeProjectionIndex(angleStep, cube % kCubeSpeeds, cube % kCubeSizes); }

struct CubeCenter {
  int32_t x;
  int32_t y;
};

// Centre of cube i (0..255) spread over a width x height area. Formed in 64
// bits so any extent a caller passes is defined; areas of 1..2^31 - 1 give
// the documented layout.
constexpr CubeCenter CubeCenterFor(int cube, int64_t width, int64_t height) {
  const int64_t mx = width - 110 > 1 ? width - 110 : 1;
  const int64_t my = height - 124 > 1 ? height - 124 : 1;
  return {static_cast<int32_t>((137 * int64_t{cube}) % mx + 55), static_cast<int32_t>((83 * int64_t{cube}) % my + 62)};
}

struct CubeLine {
  int32_t x1, y1, x2, y2;
};

// The 12 edge lines of one cube, each from its `from` vertex to its `to` vertex.
constexpr std::array<CubeLine, kCubeEdgeCount> CubeEdgeLines(const CubeProjectionEntry& entry, CubeCenter center) {
  std::array<CubeLine, kCubeEdgeCount> lines{};
  for (int e = 0; e < kCubeEdgeCount; ++e) {
    const CubeEdge edge = kCubeEdges[static_cast<size_t>(e)];
    lines[static_cast<size_t>(e)] = {center.x + entry.x[edge.from], center.y + entry.y[edge.from], center.x + entry.x[edge.to],
                                     center.y + entry.y[edge.to]};
  }
  return lines;
}

}  // namespace velmoor
