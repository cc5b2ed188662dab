#include "raster/window/nearest_scale.h"

#include <cstring>

namespace velmoor {

void FillSourceMap(int32_t* map, int32_t destExtent, int32_t sourceExtent, ScaleAxis axis) noexcept {
  for (int32_t d = 0; d < destExtent; ++d) map[d] = NearestSourceIndex(d, sourceExtent, destExtent, axis);
}

void ScaleRows(const uint32_t* source, size_t sourceStride, uint32_t* dest, size_t destStride, int32_t destWidth, const int32_t* columnMap,
               const int32_t* rowMap, int32_t rowBegin, int32_t rowEnd) noexcept {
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
    for (int32_t x = 0; x < destWidth; ++x) out[x] = in[columnMap[x]];
  }
}

}  // namespace velmoor
