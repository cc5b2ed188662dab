// The 2x enlargement's inner loop: one source row written as two equal
// destination rows, each source pixel shown twice in each. Both rows are
// written in one pass from registers, so the source row is read once and the
// first row is never read back to make the second.
#pragma once

#include <cstdint>

namespace velmoor {

// upper[2x] = upper[2x + 1] = lower[2x] = lower[2x + 1] = in[x] for every
// x < sourceColumns (one file per instruction set).
void DoublePixels(const uint32_t* in, int32_t sourceColumns, uint32_t* upper, uint32_t* lower) noexcept;

// The same, one pixel at a time: the portable build and the vector path's
// last pixels.
inline void DoublePixelsOneByOne(const uint32_t* in, int32_t sourceColumns, uint32_t* upper, uint32_t* lower) noexcept {
  for (int32_t x = 0; x < sourceColumns; ++x) {
    const uint32_t pixel = in[x];
    upper[2 * x] = upper[2 * x + 1] = pixel;
    lower[2 * x] = lower[2 * x + 1] = pixel;
  }
}

}  // namespace velmoor
