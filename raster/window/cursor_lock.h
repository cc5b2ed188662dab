// Geometry of the locked cursor: the margin that pulls it back to the centre
// of the image, the centre itself, and the motion it accumulates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "raster/window/layout.h"

namespace velmoor {

// Client pixels from an edge of the destination rectangle within which a
// locked cursor is moved back to the centre.
inline constexpr int32_t kRecenterMargin = 48;

// True when (x, y) lies within kRecenterMargin of an edge of `dest`, or
// beyond it. Sums are formed in 64 bits so no rectangle overflows them.
constexpr bool IsWithinRecenterMargin(int32_t x, int32_t y, const DestinationRect& dest) {
  const int64_t left = int64_t{dest.x} + kRecenterMargin;
  const int64_t top = int64_t{dest.y} + kRecenterMargin;
  const int64_t right = int64_t{dest.x} + dest.width - kRecenterMargin;
  const int64_t bottom = int64_t{dest.y} + dest.height - kRecenterMargin;
  return x <= left || y <= top || x >= right || y >= bottom;
}

struct ClientPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// Centre of `dest`, integer division truncating toward zero; an empty
// rectangle counts as one pixel wide and high.
constexpr ClientPoint RecenterPoint(const DestinationRect& dest) {
  const auto centre = [](int32_t origin, int32_t extent) {
    const int64_t c = int64_t{origin} + std::max(extent, int32_t{1}) / 2;
    return static_cast<int32_t>(std::clamp<int64_t>(c, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  };
  return {centre(dest.x, dest.width), centre(dest.y, dest.height)};
}

// sum + (to - from), saturated to the int32 range: recentres let the motion
// of one frame grow without bound, and a saturated total is the sound answer.
constexpr int32_t AccumulateDelta(int32_t sum, int32_t from, int32_t to) {
  const int64_t total = int64_t{sum} + (int64_t{to} - int64_t{from});
  return static_cast<int32_t>(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace velmoor
