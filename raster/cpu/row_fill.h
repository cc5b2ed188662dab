// The box fill behind every CPU primitive: each row is one whole run of
// words, written by FillWords.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/word_fill.h"
#include "raster/cpu/draw_target.h"

namespace velmoor::raster {

// Fills the half-open box [left, right) x [top, bottom), clipped to the
// target. The bounds are 64-bit so callers can pass sums of any two int32
// values without overflow.
inline void FillBoxClipped(const DrawTarget& target, int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t maskedColor) {
  const int64_t xs = std::max<int64_t>(left, 0);
  const int64_t ys = std::max<int64_t>(top, target.top);
  const int64_t xe = std::min<int64_t>(right, target.width);
  const int64_t ye = std::min<int64_t>(bottom, target.bottom);
  if (xs >= xe || ys >= ye) return;
  const size_t stride = static_cast<size_t>(target.width);
  uint32_t* row = target.pixels + static_cast<size_t>(ys) * stride + static_cast<size_t>(xs);
  const size_t runLength = static_cast<size_t>(xe - xs);
  const size_t rows = static_cast<size_t>(ye - ys);
  if (runLength == stride) {
    // Full-width rows are contiguous: one run for the whole box. Whether it
    // is streamed depends on all of the box's rows in the buffer, so a band
    // of a threaded render stores its part as the single-threaded render
    // stores the whole.
    const auto boxRows = static_cast<size_t>(std::min<int64_t>(bottom, target.height) - std::max<int64_t>(top, 0));
    FillWordsWith(StoresForFill(runLength * boxRows), row, runLength * rows, maskedColor);
    return;
  }
  if (maskedColor == 0) {
    for (size_t r = 0; r < rows; ++r) std::memset(row + r * stride, 0, runLength * sizeof(uint32_t));
  } else if (runLength < kCopiedFillWords) {
    FillShortRuns(row, stride, rows, runLength, maskedColor);
  } else {
    // Later rows copy the first, for the reason FillWords copies. A row is
    // at most 16384 words, far below any streaming size.
    FillWordsCached(row, runLength, maskedColor);
    for (size_t r = 1; r < rows; ++r) std::memcpy(row + r * stride, row, runLength * sizeof(uint32_t));
  }
}

}  // namespace velmoor::raster
