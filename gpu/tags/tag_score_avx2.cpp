// Compiled with AVX2 enabled. Four records are 96 bytes, three 32-byte
// loads: their masks are 64-bit words 2, 5, 8 and 11 of the twelve, moved
// into one register by two blends (no gather, which is slow on many
// processors), ANDed with the query and counted by nibble lookup, the counts
// summed per 64-bit lane; the highest is kept across the run, so the order
// of the four in the register does not matter.
#include <immintrin.h>

#include "gpu/tags/tag_score_kernels_x86.h"
#include "gpu/tags/tag_score_scalar.h"

namespace velmoor {
namespace {

// The population counts of (mask AND query) of the four records at `four`,
// one per 64-bit lane, in the order 2, 1, 0, 3.
inline __m256i CountFour(const std::byte* four, __m256i queries, __m256i nibbleCounts, __m256i lowNibbles) {
  const __m256i words0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(four));       // words 0..3
  const __m256i words4 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(four + 32));  // words 4..7
  const __m256i words8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(four + 64));  // words 8..11
  // Words [8, 5, 2, 11]: lane 1 from words4, lanes 0 and 3 from words8.
  const __m256i mixed = _mm256_blend_epi32(_mm256_blend_epi32(words0, words4, 0x0C), words8, 0xC3);
  const __m256i masks = _mm256_and_si256(mixed, queries);
  const __m256i low = _mm256_shuffle_epi8(nibbleCounts, _mm256_and_si256(masks, lowNibbles));
  const __m256i high = _mm256_shuffle_epi8(nibbleCounts, _mm256_and_si256(_mm256_srli_epi16(masks, 4), lowNibbles));
  return _mm256_sad_epu8(_mm256_add_epi8(low, high), _mm256_setzero_si256());
}

}  // namespace

uint32_t HighestTagScoreAvx2(const std::byte* records, size_t count, uint64_t query) noexcept {
  const __m256i nibbleCounts =
      _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
  const __m256i lowNibbles = _mm256_set1_epi8(0x0F);
  const __m256i queries = _mm256_set1_epi64x(static_cast<long long>(query));
  // Counts are at most 64: as 32-bit lanes the high half of each 64-bit lane is 0.
  __m256i highest = _mm256_setzero_si256();
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const std::byte* eight = records + i * kTagIndexRecordSize;
    highest = _mm256_max_epu32(highest, CountFour(eight, queries, nibbleCounts, lowNibbles));
    highest = _mm256_max_epu32(highest, CountFour(eight + 4 * kTagIndexRecordSize, queries, nibbleCounts, lowNibbles));
  }
  __m128i half = _mm_max_epu32(_mm256_castsi256_si128(highest), _mm256_extracti128_si256(highest, 1));
  half = _mm_max_epu32(half, _mm_unpackhi_epi64(half, half));
  const auto vectorBest = static_cast<uint32_t>(_mm_cvtsi128_si32(half));
  const uint32_t tailBest = HighestScoreOneByOne(records + i * kTagIndexRecordSize, count - i, query);
  return vectorBest > tailBest ? vectorBest : tailBest;
}

}  // namespace velmoor
