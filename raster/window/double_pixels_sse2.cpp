// Pixel doubling for x86-64, where SSE2 is always present: four source
// pixels give eight destination pixels of each row. The stores go through
// the caches, since the window system reads the rows right after.
#include <emmintrin.h>

#include "raster/window/double_pixels.h"

namespace velmoor {

void DoublePixels(const uint32_t* in, int32_t sourceColumns, uint32_t* upper, uint32_t* lower) noexcept {
  int32_t x = 0;
  for (; x + 4 <= sourceColumns; x += 4) {
    const __m128i quad = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i low = _mm_unpacklo_epi32(quad, quad);
    const __m128i high = _mm_unpackhi_epi32(quad, quad);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(upper + 2 * x), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(upper + 2 * x + 4), high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lower + 2 * x), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lower + 2 * x + 4), high);
  }
  DoublePixelsOneByOne(in + x, sourceColumns - x, upper + 2 * x, lower + 2 * x);
}

}  // namespace velmoor
