#include "raster/cpu/primitives.h"

#include <algorithm>

#include "common/pixel_buffer.h"
#include "raster/cpu/row_fill.h"
#include "raster/cpu/slanted_line.h"
#include "raster/cpu/thin_slanted_line.h"

namespace velmoor::raster {

namespace {

// Up to this radius (lines of 1 to 3 pixels) a slanted line is stamped
// point by point. Wider stamps overlap more and more, and their union, one
// run per row, is cheaper to find per row than to stamp; it also keeps any
// thickness, up to squares far larger than the buffer, at one run per
// buffer row.
constexpr int64_t kMaxStampRadius = 1;

// The walk of stamped points, entered at the first step near the buffer
// with the position and error term it would have reached, and left after
// the last.
void WalkSlantedLine(const DrawTarget& target, const SlantedLine& line, int64_t rad, uint32_t color) {
  // The stretch whose stamps can reach the target: their centres lie within
  // rad of it on both axes.
  const StepRange steps = line.WhereWithin(-rad, target.width - 1 + rad, target.top - rad, target.bottom - 1 + rad);
  if (steps.Empty()) return;
  int64_t x = line.XAt(steps.first);
  int64_t y = line.YAt(steps.first);
  int64_t e = line.ErrorTermAt(steps.first);
  const int64_t adx = line.AbsDx(), ady = line.AbsDy();
  const int64_t sx = line.StepX(), sy = line.StepY();
  for (int64_t k = steps.first;; ++k) {
    FillBoxClipped(target, x - rad, y - rad, x + rad + 1, y + rad + 1, color);
    if (k == steps.last) break;
    const int64_t e0 = e;
    if (e0 >= -ady) {
      e -= 2 * ady;
      x += sx;
    }
    if (e0 <= adx) {
      e += 2 * adx;
      y += sy;
    }
  }
}

// The union of the walk's stamps, row by row. The stamps that reach row y
// are the points with |y_k - y| <= rad, one stretch of the walk; their
// x moves by at most 1 per point, so together they cover one run, from the
// stretch's leftmost centre - rad to its rightmost centre + rad.
void FillWideSlantedLine(const DrawTarget& target, const SlantedLine& line, int64_t rad, uint32_t color) {
  const int64_t yStart = line.YAt(0), yEnd = line.YAt(line.Steps());
  const int64_t top = std::max<int64_t>(std::min(yStart, yEnd) - rad, target.top);
  const int64_t bottom = std::min<int64_t>(std::max(yStart, yEnd) + rad, target.bottom - 1);
  for (int64_t y = top; y <= bottom; ++y) {
    const StepRange reach = line.WhereYIn(y - rad, y + rad);
    if (reach.Empty()) continue;
    const int64_t xa = line.XAt(reach.first), xb = line.XAt(reach.last);
    FillBoxClipped(target, std::min(xa, xb) - rad, y, std::max(xa, xb) + rad + 1, y + 1, color);
  }
}

}  // namespace

void FillRectClipped(const DrawTarget& target, int32_t x, int32_t y, int32_t extentX, int32_t extentY, uint32_t color) {
  FillBoxClipped(target, x, y, int64_t{x} + extentX, int64_t{y} + extentY, MaskColor(color));
}

void FillRectClipped(uint32_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, int32_t extentX, int32_t extentY,
                     uint32_t color) {
  FillRectClipped(WholeBuffer(pixels, width, height), x, y, extentX, extentY, color);
}

void DrawThickLineClipped(const DrawTarget& target, const DrawCommand& cmd) {
  const int64_t rad = cmd.width > 0 ? cmd.width / 2 : 0;
  const uint32_t color = MaskColor(cmd.color);
  const int64_t x1 = cmd.x1, y1 = cmd.y1, x2 = cmd.x2, y2 = cmd.y2;
  if (x1 == x2) {
    // Vertical, or a single point: the stamps' union is one rectangle.
    FillBoxClipped(target, x1 - rad, std::min(y1, y2) - rad, x1 + rad + 1, std::max(y1, y2) + rad + 1, color);
    return;
  }
  if (y1 == y2) {
    FillBoxClipped(target, std::min(x1, x2) - rad, y1 - rad, std::max(x1, x2) + rad + 1, y1 + rad + 1, color);
    return;
  }
  const SlantedLine line(cmd.x1, cmd.y1, cmd.x2, cmd.y2);
  if (rad == 0) {
    DrawThinSlantedLine(target, line, color);
  } else if (rad <= kMaxStampRadius) {
    WalkSlantedLine(target, line, rad, color);
  } else {
    FillWideSlantedLine(target, line, rad, color);
  }
}

}  // namespace velmoor::raster
