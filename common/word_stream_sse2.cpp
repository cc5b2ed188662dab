// Streaming stores for x86-64, where SSE2 is always present.
#include <emmintrin.h>

#include "common/word_fill.h"

namespace velmoor {

void StreamWords(uint32_t* first, size_t count, uint32_t value) {
  size_t i = 0;
  while (i < count && reinterpret_cast<uintptr_t>(first + i) % 16 != 0) first[i++] = value;
  const __m128i quad = _mm_set1_epi32(static_cast<int>(value));
  for (; i + 16 <= count; i += 16) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(first + i), quad);
    _mm_stream_si128(reinterpret_cast<__m128i*>(first + i + 4), quad);
    _mm_stream_si128(reinterpret_cast<__m128i*>(first + i + 8), quad);
    _mm_stream_si128(reinterpret_cast<__m128i*>(first + i + 12), quad);
  }
  for (; i < count; ++i) first[i] = value;
  // Streamed stores are weakly ordered: make them visible before returning.
  _mm_sfence();
}

}  // namespace velmoor
