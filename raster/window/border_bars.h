// The bars of a letterboxed frame: the parts of the client area outside the
// image's destination rectangle, as at most four rectangles that do not
// overlap (the full-width bars above and below, then the ones left and right
// of the image). Window systems that paint only the bars, so the image never
// flickers through the background colour, paint these.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "raster/window/layout.h"

namespace velmoor {

struct BorderBars {
  std::array<DestinationRect, 4> bars{};
  int32_t count = 0;
};

// The destination rectangle is clipped to the client area first, so any
// layout (an unscaled image larger than the client area included) works.
inline BorderBars BarsAround(const DestinationRect& dest, int32_t clientWidth, int32_t clientHeight) {
  const int64_t cw = std::max(clientWidth, 0), ch = std::max(clientHeight, 0);
  const int64_t left = std::clamp<int64_t>(dest.x, 0, cw), top = std::clamp<int64_t>(dest.y, 0, ch);
  const int64_t right = std::clamp<int64_t>(int64_t{dest.x} + dest.width, left, cw);
  const int64_t bottom = std::clamp<int64_t>(int64_t{dest.y} + dest.height, top, ch);
  BorderBars out;
  const auto add = [&out](int64_t x, int64_t y, int64_t width, int64_t height) {
    if (width > 0 && height > 0)
      out.bars[static_cast<size_t>(out.count++)] = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
                                                    static_cast<int32_t>(height)};
  };
  add(0, 0, cw, top);
  add(0, bottom, cw, ch - bottom);
  add(0, top, left, bottom - top);
  add(right, top, cw - right, bottom - top);
  return out;
}

}  // namespace velmoor
