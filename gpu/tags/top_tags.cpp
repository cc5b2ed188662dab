#include "gpu/tags/top_tags.h"

#include "gpu/tags/run_on_threads.h"
#include "gpu/tags/tag_index_reader.h"

namespace velmoor {

uint32_t FindTopTags(const VelmoorChar16* path, uint64_t query, uint32_t k, uint32_t* outIndices, uint32_t* outScores, uint32_t* outCount,
                     uint64_t memoryBudget, TagScorer score) {
  if (path == nullptr || outIndices == nullptr || outScores == nullptr || outCount == nullptr || query == 0 || k == 0)
    return kInvalidArgument;
  *outCount = 0;

  // The file is closed again when this returns; the GPU work starts after.
  WorkingArray<uint64_t> masks;
  if (const uint32_t result = ReadTagMasks(path, masks); result != kOk) return result;
  return ScoreAndSelectTopTags(masks, query, k, outIndices, outScores, outCount, memoryBudget, MemoryBoundThreads(), score);
}

}  // namespace velmoor
