// The best k records of one or more tag index files, read and scored on the
// processor by several threads at once. Each thread takes chunks of records
// in turn, reads them into a buffer of its own (masks and ids in the same
// read, so nothing printed later can come from another version of a file)
// and scores them with the fastest kernel the processor runs, keeping its
// own best k; the threads' lists are merged by the order of tag_hits.h.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gpu/tags/read_only_file.h"
#include "gpu/tags/tag_hits.h"
#include "gpu/tags/tag_score_kernels.h"

namespace velmoor {

struct TagScanFile {
  ByteSource* source;    // a checked tag index file; read from several threads at once
  uint64_t recordCount;  // from its checked header
};

enum class TagScanOutcome {
  kDone,
  kReadFailed,  // a read fell short: the file shrank or failed
  kNoMemory,
};

struct TagScanResult {
  TagScanOutcome outcome = TagScanOutcome::kDone;
  uint32_t failedFile = 0;   // on kReadFailed, the first file whose read failed
  std::vector<TagHit> hits;  // on kDone, best first, at most k
};

// Records per chunk: a thread's buffer (384 KiB) stays in its core's cache.
inline constexpr uint64_t kTagScanChunkRecords = 16384;

// `threads` is at least 1; `kernel` defaults to ChooseTagScoreKernel().
TagScanResult ScanTagFiles(std::span<const TagScanFile> files, uint64_t query, uint32_t k, unsigned threads,
                           TagScoreKernel kernel = nullptr, uint64_t chunkRecords = kTagScanChunkRecords);

}  // namespace velmoor
