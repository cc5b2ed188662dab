// The item formulas of the procedural scenes. VelmoorRaster draws them into
// pixels and VelmoorGpu turns them into Draw commands; both compile these
// definitions, so the two agree on every position, size and colour.
//
// Hash arithmetic is unsigned 32-bit and wraps. Extents passed in are the
// surface's width and height, at least 1. A translation unit that calls
// ParticleSpiral::Next must be built with velmoor_strict_fp (no fused
// multiply-add), or its positions can drift from the other library's.
#pragma once

#include <cmath>
#include <cstdint>

namespace velmoor::scene {

// ---- Star field: squares of 1 or 2 pixels in one colour ----

inline constexpr uint32_t kStarFrameFactor = 0xAC564B05u;  // 2891336453
inline constexpr uint32_t kStarIndexStep = 0x2C9277B5u;    // 747796405

// The hash of star i; a running hash that starts at StarHash(0, frame) and
// steps with NextStarHash passes through the same values.
constexpr uint32_t StarHash(uint32_t index, uint32_t frame) { return index * kStarIndexStep + frame * kStarFrameFactor; }
constexpr uint32_t NextStarHash(uint32_t hash) { return hash + kStarIndexStep; }

struct Square {
  int32_t x, y, size;
};

// Stars drift at one of three rates (index mod 3), but the frame also seeds
// the hash, so each frame is laid out anew.
constexpr Square StarFromHash(uint32_t hash, uint32_t index, uint32_t frame, uint32_t width, uint32_t height) {
  const uint32_t drift = (index % 3 + 1) * frame;
  return {static_cast<int32_t>(hash % width), static_cast<int32_t>((drift + (hash >> 11)) % height),
          static_cast<int32_t>(((hash >> 27) & 1) + 1)};
}

// ---- Rectangle field: 3..10 pixels on each side, in two colours ----

inline constexpr uint32_t kRectFrameFactor = 0xC2B2AE3Du;  // 3266489917
inline constexpr uint32_t kRectIndexStep = 2048144777u;    // subtracted per item (adding 0x85EBCA77)

constexpr uint32_t RectHash(uint32_t index, uint32_t frame) { return frame * kRectFrameFactor - index * kRectIndexStep; }
constexpr uint32_t NextRectHash(uint32_t hash) { return hash - kRectIndexStep; }

struct FieldRect {
  int32_t x, y, extentX, extentY;
  bool colorB;  // odd hashes take the second colour
};

constexpr FieldRect RectFromHash(uint32_t hash, uint32_t index, uint32_t frame, uint32_t width, uint32_t height) {
  const uint32_t drift = (index % 5 + 1) * frame;
  return {static_cast<int32_t>(hash % width), static_cast<int32_t>((drift + (hash >> 10)) % height),
          static_cast<int32_t>(((hash >> 26) & 7) + 3), static_cast<int32_t>(((hash >> 22) & 7) + 3), (hash & 1) != 0};
}

// ---- Swarm: 5 x 5 squares bouncing inside the surface ----

inline constexpr int32_t kSwarmSquareSize = 5;

struct Point {
  int32_t x, y;
};

// A triangle wave between 0 and max(extent - 12, 1) of `travel`, read as a
// signed value. The remainder truncates toward zero, so a travel that has
// wrapped negative stays negative and the square is clipped at the edge.
constexpr int32_t SwarmBounce(uint32_t travel, uint32_t extent) {
  const int64_t reach = extent > 13 ? int64_t{extent} - 12 : 1;
  const int64_t span = 2 * reach;
  const int64_t p = int64_t{static_cast<int32_t>(travel)} % span;
  // Both results lie within the int32 range: |p| < 2^31, and a bounced
  // value is below p.
  return static_cast<int32_t>(p > reach ? span - p : p);
}

constexpr Point SwarmPosition(uint32_t index, uint32_t frame, uint32_t width, uint32_t height) {
  const uint32_t u = (index % 7 + 2) * frame + 97u * index;
  const uint32_t v = (index % 5 + 3) * frame + 53u * index;
  return {SwarmBounce(u, width), SwarmBounce(v, height)};
}

// ---- Particles: 3..7-pixel squares on a golden-angle spiral ----

inline constexpr double kSpiralTurnPerFrame = 0.037;
// Cosine and sine of the golden angle pi * (3 - sqrt(5)).
inline constexpr double kGoldenCos = -0.7373688780783197;
inline constexpr double kGoldenSin = 0.6754902942615238;

struct Particle {
  int32_t x, y, size;
  bool colorB;  // odd indices take the second colour
};

// Yields particles 0, 1, 2, ... in order. The positions come from a running
// rotation of the unit vector, not from a fresh cosine per particle: the
// rounding of that recurrence is part of where the particles land.
class ParticleSpiral {
 public:
  ParticleSpiral(int32_t frame, uint32_t width, uint32_t height)
      : ux_(std::cos(static_cast<double>(frame) * kSpiralTurnPerFrame)),
        uy_(std::sin(static_cast<double>(frame) * kSpiralTurnPerFrame)),
        cx_(width >> 1),
        cy_(height >> 1) {}

  Particle Next() {
    const double r = static_cast<double>(index_ % 150 + 20);
    const Particle p{Offset(r * ux_, cx_), Offset(r * uy_, cy_), static_cast<int32_t>(index_ % 5 + 3), (index_ & 1) != 0};
    const double ux = ux_, uy = uy_;
    ux_ = ux * kGoldenCos - uy * kGoldenSin;
    uy_ = ux * kGoldenSin - uy * -kGoldenCos;
    ++index_;
    return p;
  }

 private:
  // trunc(v) + centre. |v| stays below 170 for the item counts the scenes
  // allow; the clamp only keeps the conversion defined for any value, and
  // the sum wraps instead of overflowing on surfaces the renderers refuse.
  static int32_t Offset(double v, uint32_t centre) {
    const double bounded = v > 2147483647.0 ? 2147483647.0 : (v < -2147483648.0 ? -2147483648.0 : v);
    const int32_t t = bounded == bounded ? static_cast<int32_t>(bounded) : 0;
    return static_cast<int32_t>(static_cast<uint32_t>(t) + centre);
  }

  double ux_, uy_;
  uint32_t cx_, cy_;
  uint32_t index_ = 0;
};

}  // namespace velmoor::scene
