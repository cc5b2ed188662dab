// Choosing the best-scoring records of a tag search.
#pragma once

#include <cstdint>
#include <span>

#include "gpu/tags/working_array.h"

namespace velmoor {

// A score is a population count of 64 bits.
inline constexpr uint32_t kMaxTagScore = 64;

// Fills `best` with the indices of at most k records, in the order a best
// list built by linear insertion over the records in index order would end
// with: higher score first, lower index first within a score, no record of
// score 0, and at the cut-off the earlier record wins. Scores are bucketed
// (they lie in 0..64), so the cost is one counting pass and one placing pass
// over the scores, and `best` holds min(k, records with a non-zero score)
// entries however large k is. Many scores are split into parts, counted and
// placed on up to `threads` threads; the list is the same.
//
// Returns VELMOOR_OK; VELMOOR_INVALID_ARGUMENT when there are more than
// 2^32 - 1 scores (indices would not fit); VELMOOR_GPU_FAILURE when a score
// exceeds 64 (no scorer produces one) or `best` cannot be allocated. `best` is
// empty unless it returns VELMOOR_OK.
uint32_t SelectTopTags(std::span<const uint32_t> scores, uint32_t k, WorkingArray<uint32_t>& best, unsigned threads = 1);

}  // namespace velmoor
