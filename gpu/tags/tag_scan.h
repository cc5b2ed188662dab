// The best k records of one or more tag index files, read and scored on the
// processor by several threads at once. Each thread takes chunks of records
// in turn, reads them into a buffer of its own and scores them with the
// fastest kernel the processor runs, keeping its own best k; the threads'
// lists are merged by the order of tag_hits.h. Files may be given open, or
// opened and checked by the same threads as the scan goes
// (tag_scan_schedule.h); once all are read, every one is confirmed to be
// still the one that was read, so that the answer is that of all the files
// as they stood together.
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

// Files that a scan opens as it goes. Each is opened once, read from
// several threads, then finished once (after its last read) or left open
// when the scan stops; the calls for different files come from any thread.
// After every file was finished, the scan asks once whether all of them are
// still as they were read.
class TagScanFiles {
 public:
  static constexpr uint32_t kNoFile = UINT32_MAX;

  virtual uint32_t Count() const = 0;
  // Files that may be open at once (at least 1).
  virtual uint32_t MaxOpen() const = 0;
  // Opens file `file` and checks its header, setting `records` (at least 1);
  // false when it cannot. Throws only std::bad_alloc.
  virtual bool Open(uint32_t file, uint64_t& records) = 0;
  // The open file.
  virtual ByteSource& Source(uint32_t file) noexcept = 0;
  // After all of it was read: false when it changed meanwhile. May close it.
  virtual bool Finish(uint32_t file) noexcept = 0;
  // After every file was finished: the lowest file that is no longer the
  // one that was read, or kNoFile. Up to `threads` threads may be used.
  virtual uint32_t FirstChangedSinceRead(unsigned threads) noexcept = 0;

 protected:
  ~TagScanFiles() = default;
};

enum class TagScanOutcome {
  kDone,
  kOpenFailed,  // TagScanFiles::Open said no
  kReadFailed,  // a read fell short: the file shrank or failed
  kChanged,     // TagScanFiles::Finish or FirstChangedSinceRead said no
  kNoMemory,
};

struct TagScanResult {
  TagScanOutcome outcome = TagScanOutcome::kDone;
  uint32_t failedFile = 0;   // on a failure of a file, the first (in order) that failed
  std::vector<TagHit> hits;  // on kDone, best first, at most k
};

// Records per chunk: a thread's buffer (384 KiB) stays in its core's cache.
inline constexpr uint64_t kTagScanChunkRecords = 16384;

// `threads` is at least 1; `kernel` defaults to ChooseTagScoreKernel().
TagScanResult ScanTagFiles(std::span<const TagScanFile> files, uint64_t query, uint32_t k, unsigned threads,
                           TagScoreKernel kernel = nullptr, uint64_t chunkRecords = kTagScanChunkRecords);
// The same over files opened as the scan goes; with k 0 they are still
// opened and finished, and nothing is read.
TagScanResult ScanTagFiles(TagScanFiles& files, uint64_t query, uint32_t k, unsigned threads, TagScoreKernel kernel = nullptr,
                           uint64_t chunkRecords = kTagScanChunkRecords);

}  // namespace velmoor
