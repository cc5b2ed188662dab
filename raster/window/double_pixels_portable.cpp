// Processors without a vector path here double one pixel at a time.
#include "raster/window/double_pixels.h"

namespace velmoor {

void DoublePixels(const uint32_t* in, int32_t sourceColumns, uint32_t* upper, uint32_t* lower) noexcept {
  DoublePixelsOneByOne(in, sourceColumns, upper, lower);
}

}  // namespace velmoor
