// The rows of a pixel buffer that the CPU primitives may write.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/word_fill.h"

namespace velmoor::raster {

// Columns 0 .. width - 1 of rows top .. bottom - 1 of a checked buffer whose
// row 0 starts at `pixels`. A single-threaded render targets all rows; a
// band of a threaded render targets its own rows only and writes there
// exactly what the single-threaded render writes there.
struct DrawTarget {
  uint32_t* pixels;
  int32_t width;
  int32_t top;
  int32_t bottom;
  // Contiguous fills of this many words or more are streamed around the
  // caches (common/word_fill.h).
  size_t streamedFillWords;
};

inline DrawTarget WholeBuffer(uint32_t* pixels, int32_t width, int32_t height) {
  return {pixels, width, 0, height, StreamedFillWords()};
}

}  // namespace velmoor::raster
