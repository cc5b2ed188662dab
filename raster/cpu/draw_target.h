// The rows of a pixel buffer that the CPU primitives may write.
#pragma once

#include <cstdint>

namespace velmoor::raster {

// Columns 0 .. width - 1 of rows top .. bottom - 1 of a checked width x
// height buffer whose row 0 starts at `pixels`. A single-threaded render
// targets all rows; a band of a threaded render targets its own rows only
// and writes there exactly what the single-threaded render writes there.
struct DrawTarget {
  uint32_t* pixels;
  int32_t width;
  int32_t height;
  int32_t top;
  int32_t bottom;
};

inline DrawTarget WholeBuffer(uint32_t* pixels, int32_t width, int32_t height) { return {pixels, width, height, 0, height}; }

}  // namespace velmoor::raster
