// The frame both GPU render timings measure: 10,000 small rectangles on a
// 1920 x 1080 surface, one per cell of a 15 x 13 grid, so none overlap and
// the GPU and CPU renderers must give the same image.
#pragma once

#include <cstdint>
#include <vector>

#include "velmoor/types.h"

namespace velmoor::bench {

inline constexpr uint32_t kFrameWidth = 1920;
inline constexpr uint32_t kFrameHeight = 1080;
inline constexpr uint32_t kFrameCommandCount = 10000;
inline constexpr uint32_t kFrameBackground = 0x101820;
inline constexpr uint64_t kFrameBudget = uint64_t{kFrameCommandCount} * 28 + 8ull * kFrameWidth * kFrameHeight;

// Rectangles of 2..12 pixels with fixed pseudo-random offsets and colours.
inline std::vector<VelmoorDrawCommand> SmallRectangles() {
  std::vector<VelmoorDrawCommand> commands;
  uint32_t state = 12345;
  auto next = [&state](uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % range;
  };
  constexpr uint32_t kColumns = kFrameWidth / 15;
  for (uint32_t i = 0; i < kFrameCommandCount; ++i) {
    const int32_t x = static_cast<int32_t>(i % kColumns * 15 + next(3));
    const int32_t y = static_cast<int32_t>(i / kColumns * 13 + next(2));
    commands.push_back(
        {VELMOOR_DRAW_RECT, x, y, static_cast<int32_t>(2 + next(11)), static_cast<int32_t>(2 + next(11)), next(0x1000000), 0});
  }
  return commands;
}

}  // namespace velmoor::bench
