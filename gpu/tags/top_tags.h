// The top-K search over a tag index file behind VelmoorGpu_TopTags.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/result.h"
#include "gpu/tags/top_k.h"
#include "gpu/tags/working_array.h"
#include "velmoor/types.h"

namespace velmoor {

// Scores `count` masks against `query` under `memoryBudget`, with the
// arguments and results of VelmoorGpu_ScoreTags (which is what the export
// passes; tests may pass a scorer of their own).
using TagScorer = uint32_t (*)(const uint64_t* masks, uint32_t count, uint64_t query, uint32_t* scores, uint64_t memoryBudget) noexcept;

// Checks the arguments (path, outIndices, outScores, outCount, query, k:
// 1, nothing written), sets *outCount to 0, reads the file's masks (5 when it
// is not a valid tag index), scores them with `score` (any failure returned
// as it is) and writes the best min(k, records with a non-zero score)
// records, best first. Running out of memory for the working arrays gives 4.
// Only *outCount is written on any failure after the checks.
uint32_t FindTopTags(const VelmoorChar16* path, uint64_t query, uint32_t k, uint32_t* outIndices, uint32_t* outScores, uint32_t* outCount,
                     uint64_t memoryBudget, TagScorer score);

// What follows the read of a tag index file's masks (at most 2^32 - 1 of
// them, as the reader allows), wherever the file came from: scores them with
// `score` (a TagScorer's arguments and results; any failure returned as it
// is), gives the masks back, and writes the best records as FindTopTags
// does, selecting on up to `threads` threads. Running out of memory gives 4.
template <typename Score>
uint32_t ScoreAndSelectTopTags(WorkingArray<uint64_t>& masks, uint64_t query, uint32_t k, uint32_t* outIndices, uint32_t* outScores,
                               uint32_t* outCount, uint64_t memoryBudget, unsigned threads, Score&& score) {
  WorkingArray<uint32_t> scores;
  if (!scores.Allocate(masks.size(), true)) return kGpuFailure;
  const auto count = static_cast<uint32_t>(masks.size());
  if (const uint32_t result = score(masks.data(), count, query, scores.data(), memoryBudget); result != kOk) return result;
  masks.Allocate(0, false);

  WorkingArray<uint32_t> best;
  if (const uint32_t result = SelectTopTags({scores.data(), scores.size()}, k, best, threads); result != kOk) return result;
  for (size_t r = 0; r < best.size(); ++r) {
    outIndices[r] = best[r];
    outScores[r] = scores[best[r]];
  }
  *outCount = static_cast<uint32_t>(best.size());
  return kOk;
}

}  // namespace velmoor
