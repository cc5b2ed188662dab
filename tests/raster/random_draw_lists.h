// Random Draw command lists that overlap freely: every kind, shapes from a
// pixel to many times the surface, positions on and off it, thicknesses from
// negative to wide, now and then coordinates near the 32-bit limits, and,
// when asked, an unsupported kind somewhere in the list.
#pragma once

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "velmoor/types.h"

namespace velmoor::test {

inline std::vector<VelmoorDrawCommand> RandomOverlappingCommands(std::mt19937& rng, int32_t width, int32_t height, uint32_t count,
                                                                 bool withUnsupportedKind) {
  const auto between = [&](int64_t lo, int64_t hi) { return static_cast<int32_t>(std::uniform_int_distribution<int64_t>(lo, hi)(rng)); };
  const int32_t span = std::max(width, height);
  // Mostly small shapes; a few dozen in any list up to the surface's size,
  // a handful far larger, so that long lists stay cheap to draw.
  const int64_t large = std::max<int64_t>(count / 32, 2);
  const auto extent = [&] {
    const int64_t scale = between(0, 4 * large - 1);
    if (scale == 0) return between(span, 4 * span + 8);
    if (scale < 5) return between(1, span);
    return between(-2, 12);
  };
  const auto coordinate = [&](int32_t size) {
    if (between(0, 199) == 0) return between(0, 1) ? between(INT32_MIN, INT32_MIN + 1000) : between(INT32_MAX - 1000, INT32_MAX);
    return between(-size / 4 - 16, size + size / 4 + 16);
  };
  std::vector<VelmoorDrawCommand> cmds;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t color = static_cast<uint32_t>(rng());
    switch (between(1, 3)) {
      case 1:
        cmds.push_back({VELMOOR_DRAW_RECT, coordinate(width), coordinate(height), extent(), extent(), color, between(-5, 5)});
        break;
      case 2:
        cmds.push_back({VELMOOR_DRAW_DISC, coordinate(width), coordinate(height), extent(), between(-9, 9), color, 0});
        break;
      default: {
        const int32_t x1 = coordinate(width), y1 = coordinate(height);
        const int32_t shape = between(0, 3);  // horizontal, vertical, a point, slanted
        const int32_t x2 = shape == 1 || shape == 2 ? x1 : coordinate(width);
        const int32_t y2 = shape == 0 || shape == 2 ? y1 : coordinate(height);
        const int32_t thickness = between(0, 4 * large - 1) == 0 ? between(-3, 2 * span) : between(-2, 7);
        cmds.push_back({VELMOOR_DRAW_LINE, x1, y1, x2, y2, color, thickness});
      }
    }
  }
  if (withUnsupportedKind && count > 0) {
    const int32_t kinds[] = {0, 4, -1, 1000};
    cmds[static_cast<size_t>(between(0, count - 1))].kind = kinds[between(0, 3)];
  }
  return cmds;
}

}  // namespace velmoor::test
