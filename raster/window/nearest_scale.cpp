#include "raster/window/nearest_scale.h"

#include <cstring>

#include "raster/window/double_pixels.h"

namespace velmoor {

void FillSourceMap(int32_t* map, int32_t destExtent, int32_t sourceExtent, ScaleAxis axis) noexcept {
  for (int32_t d = 0; d < destExtent; ++d) map[d] = NearestSourceIndex(d, sourceExtent, destExtent, axis);
}

namespace {

// Each source pixel shown `factor` times in a row: the common case of an
// image enlarged by a whole factor, written without the column map so the
// compiler can vectorise it.
template <int32_t factor>
void RepeatColumns(const uint32_t* in, uint32_t* out, int32_t destWidth) {
  const int32_t sourceColumns = destWidth / factor;
  for (int32_t x = 0; x < sourceColumns; ++x)
    for (int32_t r = 0; r < factor; ++r) out[x * factor + r] = in[x];
}

}  // namespace

int32_t WholeColumnFactor(const int32_t* columnMap, int32_t destWidth) noexcept {
  if (columnMap == nullptr || destWidth < 2) return 0;
  const int32_t factor = columnMap[destWidth - 1] + 1 > 0 ? destWidth / (columnMap[destWidth - 1] + 1) : 0;
  if (factor < 2 || factor * (columnMap[destWidth - 1] + 1) != destWidth) return 0;
  for (int32_t d = 0; d < destWidth; ++d)
    if (columnMap[d] != d / factor) return 0;
  return factor;
}

void ScaleRows(const uint32_t* source, size_t sourceStride, uint32_t* dest, size_t destStride, int32_t destWidth, const int32_t* columnMap,
               const int32_t* rowMap, int32_t rowBegin, int32_t rowEnd, int32_t wholeFactor) noexcept {
  const size_t rowBytes = static_cast<size_t>(destWidth) * sizeof(uint32_t);
  for (int32_t y = rowBegin; y < rowEnd; ++y) {
    uint32_t* out = dest + static_cast<size_t>(y) * destStride;
    if (y > rowBegin && rowMap[y] == rowMap[y - 1]) {
      std::memcpy(out, out - destStride, rowBytes);
      continue;
    }
    const uint32_t* in = source + static_cast<size_t>(rowMap[y]) * sourceStride;
    if (columnMap == nullptr) {
      std::memcpy(out, in, rowBytes);
      continue;
    }
    if (wholeFactor == 2) {
      // A row the next one repeats is written together with it.
      if (y + 1 < rowEnd && rowMap[y + 1] == rowMap[y]) {
        DoublePixels(in, destWidth / 2, out, out + destStride);
        ++y;
      } else {
        RepeatColumns<2>(in, out, destWidth);
      }
      continue;
    }
    if (wholeFactor == 3) {
      RepeatColumns<3>(in, out, destWidth);
      continue;
    }
    for (int32_t x = 0; x < destWidth; ++x) out[x] = in[columnMap[x]];
  }
}

}  // namespace velmoor
