#include "raster/scenes/line_batch.h"

#include <new>

namespace velmoor {

bool ReserveLineBatch(RasterThreadContext& context, int32_t n) noexcept {
  const size_t lines = static_cast<size_t>(n);
  try {
    // Both arrays reach their new capacity before either changes size, so a
    // failure leaves the pair consistent.
    context.points.reserve(2 * lines);
    context.counts.reserve(lines);
  } catch (const std::bad_alloc&) {
    return false;
  }
  context.points.resize(2 * lines, BatchPoint{0, 0});
  context.counts.resize(lines, BatchCount{2});
  return true;
}

void ReleaseLineBatch(RasterThreadContext& context) noexcept {
  std::vector<BatchPoint>().swap(context.points);
  std::vector<BatchCount>().swap(context.counts);
}

}  // namespace velmoor
