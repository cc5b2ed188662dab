// The tag exports of the WebAssembly module: the processor engine's search
// (tag_scan.h, as VelmoorGpu_SearchTagFiles runs it) over tag index files
// JavaScript holds, the header check the package applies to what it reads,
// and scoring of masks on the processor.
// Checks come first, in the order written, as in every export.
#include <algorithm>
#include <bit>
#include <new>
#include <span>

#include "common/export_boundary.h"
#include "common/result.h"
#include "gpu/tags/search_tag_files.h"
#include "gpu/tags/tag_index_format.h"
#include "gpu/tags/tag_scan.h"
#include "gpu/tags/tag_sources_wasm.h"
#include "velmoor/gpu.h"

using namespace velmoor;

// Checks the first min(32, size) bytes of a source of `size` bytes as a tag
// index header; on 0 *outRecordCount is its record count. 5 when it is not a
// tag index, with *outFault saying which check failed (TagIndexFault: 1 shorter
// than a header, 2 magic, 3 version, 4 record size, 5 record count, 6 size).
VELMOOR_GPU_API uint32_t VelmoorGpu_CheckTagIndex(const uint8_t* header, uint64_t size, uint64_t* outRecordCount,
                                                  uint32_t* outFault) noexcept {
  if (header == nullptr || outRecordCount == nullptr || outFault == nullptr) return kInvalidArgument;
  const auto* bytes = reinterpret_cast<const std::byte*>(header);
  uint64_t records = 0;
  const TagIndexFault fault =
      CheckTagSourceHeader({bytes, static_cast<size_t>(std::min<uint64_t>(size, kTagIndexHeaderSize))}, size, records);
  *outRecordCount = records;
  *outFault = static_cast<uint32_t>(fault);
  return fault == TagIndexFault::kNone ? kOk : kFileInvalid;
}

// VelmoorGpu_SearchTagFiles (gpu.h) over `sourceCount` tag index files that
// JavaScript holds, read through velmoor_tag_source_read (source i has
// sourceSizes[i] bytes), with the same checks in the same order and the same
// results: sourceSizes null, sourceCount 0, query 0, k 0, hits null, hitCount
// null refused with 1 and nothing written; then *hitCount 0 and *failedSource
// 0xFFFFFFFF (when given) before any source is read; 5 when a source is not a
// tag index file (*failedSource its position), 4 when memory ran out. `ids`,
// when not null, receives each hit's 16 free bytes beside `hits`; both have
// room for k entries (no answer is longer than all the sources' records, so
// a caller may pass at most that many as k).
VELMOOR_GPU_API uint32_t VelmoorGpu_SearchTagSources(const uint64_t* sourceSizes, uint32_t sourceCount, uint64_t query, uint32_t k,
                                                     VelmoorTagHit* hits, uint8_t* ids, uint32_t* hitCount,
                                                     uint32_t* failedSource) noexcept {
  if (sourceSizes == nullptr || sourceCount == 0 || query == 0 || k == 0 || hits == nullptr || hitCount == nullptr) return kInvalidArgument;
  *hitCount = 0;
  if (failedSource != nullptr) *failedSource = kNoFailedFile;
  return GuardExport(kGpuFailure, [&]() -> uint32_t {
    JavaScriptTagSources sources({sourceSizes, sourceCount});
    // One thread: the module has no others.
    TagScanResult result = ScanTagFiles(sources, query, k, 1);
    switch (result.outcome) {
      case TagScanOutcome::kDone:
        break;
      case TagScanOutcome::kOpenFailed:
      case TagScanOutcome::kReadFailed:
      case TagScanOutcome::kChanged:
        if (failedSource != nullptr) *failedSource = result.failedFile;
        return kFileInvalid;
      case TagScanOutcome::kNoMemory:
        return kGpuFailure;
    }
    for (size_t i = 0; i < result.hits.size(); ++i) {
      const TagHit& hit = result.hits[i];
      hits[i] = {hit.file, hit.index, hit.score};
      // The ids of the hits alone, read back from their records.
      const std::span<std::byte> id(reinterpret_cast<std::byte*>(ids) + i * kTagRecordIdSize, ids != nullptr ? kTagRecordIdSize : 0);
      if (ids != nullptr && !sources.Source(hit.file).ReadAt(kTagIndexHeaderSize + uint64_t{kTagIndexRecordSize} * hit.index, id)) {
        if (failedSource != nullptr) *failedSource = hit.file;
        return kFileInvalid;
      }
    }
    *hitCount = static_cast<uint32_t>(result.hits.size());
    return kOk;
  });
}

// Score i = popcount(masks[i] & query) for i < count, on the processor; the
// arguments and their checks are those of VelmoorGpu_ScoreTags short of the
// budget: masks, scores, count, query.
VELMOOR_GPU_API uint32_t VelmoorGpu_ScoreTagsOnCpu(const uint64_t* masks, uint32_t count, uint64_t query, uint32_t* scores) noexcept {
  if (masks == nullptr || scores == nullptr || count == 0 || query == 0) return kInvalidArgument;
  for (uint32_t i = 0; i < count; ++i) scores[i] = static_cast<uint32_t>(std::popcount(masks[i] & query));
  return kOk;
}
