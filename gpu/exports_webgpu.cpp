// The export the GPU module has beyond gpu.h: a page holds no paths, so its
// top-K search reads the tag index file from bytes JavaScript holds.
#include "common/export_boundary.h"
#include "common/result.h"
#include "gpu/tags/tag_index_reader.h"
#include "gpu/tags/tag_sources_wasm.h"
#include "gpu/tags/top_tags.h"
#include "velmoor/gpu.h"

using namespace velmoor;

// VelmoorGpu_TopTags over source 0 of velmoor_tag_source_read (`size`
// bytes) in place of a path: the same checks in the same order (the path's
// aside), the same reading, scoring through VelmoorGpu_ScoreTags with its
// budget rule, and the same selection and results.
VELMOOR_GPU_API uint32_t VelmoorGpu_TopTagsInSource(uint64_t size, uint64_t query, uint32_t k, uint32_t* outIndices, uint32_t* outScores,
                                                    uint32_t* outCount, uint64_t memoryBudget) noexcept {
  if (outIndices == nullptr || outScores == nullptr || outCount == nullptr || query == 0 || k == 0) return kInvalidArgument;
  *outCount = 0;
  return GuardExport(kGpuFailure, [&]() -> uint32_t {
    JavaScriptTagSources sources({&size, 1});
    WorkingArray<uint64_t> masks;
    if (const uint32_t result = ReadTagMasks(sources.Source(0), masks); result != kOk) return result;
    // One thread: the module has no others.
    return ScoreAndSelectTopTags(masks, query, k, outIndices, outScores, outCount, memoryBudget, 1,
                                 [](const uint64_t* m, uint32_t count, uint64_t q, uint32_t* scores, uint64_t budget) noexcept {
                                   return VelmoorGpu_ScoreTags(m, count, q, scores, budget);
                                 });
  });
}
