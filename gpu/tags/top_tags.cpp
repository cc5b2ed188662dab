#include "gpu/tags/top_tags.h"

#include "common/result.h"
#include "gpu/tags/run_on_threads.h"
#include "gpu/tags/tag_index_reader.h"
#include "gpu/tags/top_k.h"
#include "gpu/tags/working_array.h"

namespace velmoor {

uint32_t FindTopTags(const VelmoorChar16* path, uint64_t query, uint32_t k, uint32_t* outIndices, uint32_t* outScores, uint32_t* outCount,
                     uint64_t memoryBudget, TagScorer score) {
  if (path == nullptr || outIndices == nullptr || outScores == nullptr || outCount == nullptr || query == 0 || k == 0)
    return kInvalidArgument;
  *outCount = 0;

  // The file is closed again when this returns; the GPU work starts after.
  WorkingArray<uint64_t> masks;
  if (const uint32_t result = ReadTagMasks(path, masks); result != kOk) return result;

  WorkingArray<uint32_t> scores;
  if (!scores.Allocate(masks.size(), true)) return kGpuFailure;
  // The reader caps the record count at 2^32 - 1.
  const auto count = static_cast<uint32_t>(masks.size());
  if (const uint32_t result = score(masks.data(), count, query, scores.data(), memoryBudget); result != kOk) return result;
  masks.Allocate(0, false);

  WorkingArray<uint32_t> best;
  if (const uint32_t result = SelectTopTags({scores.data(), scores.size()}, k, best, MemoryBoundThreads()); result != kOk) return result;
  for (size_t r = 0; r < best.size(); ++r) {
    outIndices[r] = best[r];
    outScores[r] = scores[best[r]];
  }
  *outCount = static_cast<uint32_t>(best.size());
  return kOk;
}

}  // namespace velmoor
