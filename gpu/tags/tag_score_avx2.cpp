// Compiled with AVX2 enabled. Four records (96 bytes) per step: their masks
// are gathered into one register, ANDed with the query and counted by
// nibble lookup, the four counts summed per 64-bit lane.
#include <immintrin.h>

#include "gpu/tags/tag_score_kernels_x86.h"
#include "gpu/tags/tag_score_scalar.h"

namespace velmoor {

void ScoreTagRecordsAvx2(const std::byte* records, size_t count, uint64_t query, uint8_t* scores) noexcept {
  const __m256i nibbleCounts =
      _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
  const __m256i lowNibbles = _mm256_set1_epi8(0x0F);
  const __m256i queries = _mm256_set1_epi64x(static_cast<long long>(query));
  const __m256i offsets = _mm256_setr_epi64x(0, kTagIndexRecordSize, 2 * kTagIndexRecordSize, 3 * kTagIndexRecordSize);
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const auto* base = reinterpret_cast<const long long*>(records + i * kTagIndexRecordSize + kTagRecordMaskOffset);
    const __m256i masks = _mm256_and_si256(_mm256_i64gather_epi64(base, offsets, 1), queries);
    const __m256i low = _mm256_shuffle_epi8(nibbleCounts, _mm256_and_si256(masks, lowNibbles));
    const __m256i high = _mm256_shuffle_epi8(nibbleCounts, _mm256_and_si256(_mm256_srli_epi16(masks, 4), lowNibbles));
    const __m256i sums = _mm256_sad_epu8(_mm256_add_epi8(low, high), _mm256_setzero_si256());
    scores[i] = static_cast<uint8_t>(_mm256_extract_epi64(sums, 0));
    scores[i + 1] = static_cast<uint8_t>(_mm256_extract_epi64(sums, 1));
    scores[i + 2] = static_cast<uint8_t>(_mm256_extract_epi64(sums, 2));
    scores[i + 3] = static_cast<uint8_t>(_mm256_extract_epi64(sums, 3));
  }
  ScoreRecordsOneByOne(records + i * kTagIndexRecordSize, count - i, query, scores + i);
}

}  // namespace velmoor
