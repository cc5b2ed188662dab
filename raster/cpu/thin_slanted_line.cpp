#include "raster/cpu/thin_slanted_line.h"

#include <cstddef>

namespace velmoor::raster {

void DrawThinSlantedLine(const DrawTarget& target, const SlantedLine& line, uint32_t maskedColor) {
  // Both coordinates move monotonically along the walk, so the points inside
  // the target are one stretch of it, and every point of that stretch is
  // inside: entered in closed form, it is walked with no test per point.
  const StepRange inside = line.WhereWithin(0, target.width - 1, target.top, target.bottom - 1);
  if (inside.Empty()) return;
  const auto stride = static_cast<ptrdiff_t>(target.width);
  const ptrdiff_t xStep = line.StepX(), yStep = line.StepY() * stride;
  const ptrdiff_t majorStep = line.XMajor() ? xStep : yStep;
  const ptrdiff_t minorStep = line.XMajor() ? yStep : xStep;
  const int64_t major = line.MajorDelta(), minor = line.MinorDelta();
  int64_t rem = line.RemainderAt(inside.first);
  uint32_t* p = target.pixels + static_cast<ptrdiff_t>(line.YAt(inside.first)) * stride + static_cast<ptrdiff_t>(line.XAt(inside.first));
  for (int64_t left = inside.last - inside.first;; --left) {
    *p = maskedColor;
    if (left == 0) break;
    rem += minor;
    const bool minorMoves = rem >= major;
    rem -= minorMoves ? major : 0;
    p += majorStep + (minorMoves ? minorStep : 0);
  }
}

}  // namespace velmoor::raster
