// Random Draw command lists whose commands never cover the same pixel: the
// surface is cut into square cells (the outer ones hanging over the edges, so
// commands get clipped) and each command stays inside its own cell.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "tests/gpu/gpu_test_support.h"

namespace velmoor::test {

enum class CommandSet {
  kAnyShape,         // every kind, discs of any diameter, lines at any angle, top colour bytes set
  kSameOnCpuAndGpu,  // what both renderers draw alike: odd discs, axis-parallel and 45-degree lines of length > 0, 24-bit colours
};

inline std::vector<VelmoorDrawCommand> RandomSeparateCommands(std::mt19937& rng, uint32_t width, uint32_t height, CommandSet set,
                                                              int32_t cell = 24) {
  auto uniform = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  const bool any = set == CommandSet::kAnyShape;
  std::vector<VelmoorDrawCommand> commands;
  for (int32_t top = -cell / 2; top < static_cast<int32_t>(height); top += cell) {
    for (int32_t left = -cell / 2; left < static_cast<int32_t>(width); left += cell) {
      if (uniform(0, 9) < 3) continue;  // leave some cells empty
      const uint32_t color = any ? static_cast<uint32_t>(rng()) : static_cast<uint32_t>(rng()) & 0xFFFFFFu;
      switch (uniform(1, any ? 4 : 3)) {
        case 1: {
          const int32_t x = left + uniform(0, cell - 1);
          const int32_t y = top + uniform(0, cell - 1);
          commands.push_back(Rect(x, y, uniform(any ? -2 : 1, left + cell - x), uniform(any ? -2 : 1, top + cell - y), color));
          break;
        }
        case 2: {
          int32_t diameter = uniform(0, cell);
          if (!any && diameter % 2 == 0) --diameter;
          if (diameter < 0) diameter = 1;
          commands.push_back(Disc(left + uniform(0, cell - diameter), top + uniform(0, cell - diameter), diameter, color));
          break;
        }
        case 3: {
          const int32_t thickness = uniform(any ? -1 : 0, 5);
          const int32_t radius = thickness < 0 ? 0 : thickness / 2;
          const int32_t lo = radius;
          const int32_t hi = cell - 1 - radius;
          const int32_t x1 = left + uniform(lo, hi);
          const int32_t y1 = top + uniform(lo, hi);
          int32_t x2 = left + uniform(lo, hi);
          int32_t y2 = top + uniform(lo, hi);
          if (!any) {
            switch (uniform(0, 2)) {
              case 0:
                y2 = y1;
                break;  // horizontal
              case 1:
                x2 = x1;
                break;    // vertical
              default: {  // 45 degrees, staying in the cell
                const int32_t dx = x2 - x1;
                const int32_t limit = y1 - (top + lo) > (top + hi) - y1 ? y1 - (top + lo) : (top + hi) - y1;
                const int32_t length = std::min(dx < 0 ? -dx : dx, limit);
                x2 = x1 + (dx < 0 ? -length : length);
                y2 = y1 + ((y1 - (top + lo) > (top + hi) - y1) ? -length : length);
              }
            }
            if (x1 == x2 && y1 == y2) x2 = x1 + (x1 < left + hi ? 1 : -1);  // zero-length lines differ between renderers
          }
          commands.push_back(Line(x1, y1, x2, y2, thickness, color));
          break;
        }
        default:  // kinds that draw nothing
          commands.push_back({uniform(0, 1) == 0 ? 0 : uniform(4, 1000), left, top, cell, cell, color, 1});
      }
    }
  }
  return commands;
}

}  // namespace velmoor::test
