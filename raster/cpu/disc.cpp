// FillDiscClipped: the rows of a disc command, clipped to the target.
#include <algorithm>
#include <cstring>

#include "common/pixel_buffer.h"
#include "raster/cpu/disc_rows.h"
#include "raster/cpu/primitives.h"

namespace velmoor::raster {

namespace {

struct DiscRows {
  int64_t r, cx, cy;
  int64_t dyFirst, dyLast;  // the visible rows, as offsets from the centre row
};

// Fills every visible row with fillRun(first word, length). The run filler
// and the clipping are chosen once per disc, so the row loop carries no
// test that cannot change within a disc.
template <typename FillRun>
void FillRows(uint32_t* pixels, int32_t width, const DiscRows& d, FillRun fillRun) {
  const size_t stride = static_cast<size_t>(width);
  const auto rowAt = [&](int64_t dy, int64_t x) { return pixels + static_cast<size_t>(d.cy + dy) * stride + static_cast<size_t>(x); };
  const auto fillClipped = [&](int64_t dy, int64_t hw) {
    const int64_t xs = std::max<int64_t>(d.cx - hw, 0);
    const int64_t xe = std::min<int64_t>(d.cx + hw + 1, width);
    if (xs < xe) fillRun(rowAt(dy, xs), static_cast<size_t>(xe - xs));
  };
  if (d.r >= kIncrementalDiscRadius) {
    for (int64_t dy = d.dyFirst; dy <= d.dyLast; ++dy) fillClipped(dy, DiscHalfWidthByRoot(d.r * d.r, dy));
  } else if (d.cx - d.r >= 0 && d.cx + d.r < width) {
    ForEachDiscRow(d.r, d.dyFirst, d.dyLast,
                   [&](int64_t dy, int64_t hw) { fillRun(rowAt(dy, d.cx - hw), static_cast<size_t>(2 * hw + 1)); });
  } else {
    ForEachDiscRow(d.r, d.dyFirst, d.dyLast, fillClipped);
  }
}

}  // namespace

void FillDiscClipped(const DrawTarget& target, const DrawCommand& cmd) {
  const int64_t diameter = cmd.x2;
  if (diameter <= 0) return;
  const int64_t r = diameter / 2;
  const int64_t cx = int64_t{cmd.x1} + r;
  const int64_t cy = int64_t{cmd.y1} + r;
  const int64_t top = std::max<int64_t>(cmd.y1, target.top);
  const int64_t bottom = std::min<int64_t>(int64_t{cmd.y1} + diameter, target.bottom);
  uint32_t* const pixels = target.pixels;
  const int32_t width = target.width;
  // Every row lies within cx - r .. cx + r (the centre row of an even disc
  // reaches cx + r, one column past its square).
  if (top >= bottom || cx + r < 0 || cx - r >= width) return;
  const DiscRows rows{r, cx, cy, top - cy, bottom - 1 - cy};
  const uint32_t color = MaskColor(cmd.color);
  if (color == 0) {
    FillRows(pixels, width, rows, [](uint32_t* run, size_t length) { std::memset(run, 0, length * sizeof(uint32_t)); });
  } else if (2 * r + 1 < static_cast<int64_t>(kCopiedFillWords)) {
    FillRows(pixels, width, rows, [color](uint32_t* run, size_t length) { FillShortRun(run, length, color); });
  } else {
    // A row is at most 16384 words, far below the streaming size.
    FillRows(pixels, width, rows, [color](uint32_t* run, size_t length) { FillWordsCached(run, length, color); });
  }
}

}  // namespace velmoor::raster
