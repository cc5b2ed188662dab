// The top-K search over a tag index file behind VelmoorGpu_TopTags.
#pragma once

#include <cstdint>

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

}  // namespace velmoor
