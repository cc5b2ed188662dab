/*
 * Turns one call's raw arguments into a scan and the scan's outcome into a result code. Outputs
 * are reset only once the arguments pass, so a rejected call leaves them untouched, while a failed
 * scan leaves the count at 0.
 */
#include "gpu/tags/search_tag_files.h"

#include <algorithm>
#include <thread>

#include "common/result.h"
#include "gpu/tags/named_tag_files.h"
#include "gpu/tags/tag_scan.h"

namespace velmoor {

uint32_t SearchTagFiles(const VelmoorChar16* const* paths, uint32_t fileCount, uint64_t query, uint32_t k, uint32_t threads,
                        VelmoorTagHit* hits, uint32_t* hitCount, uint32_t* failedFile) {
  if (paths == nullptr || fileCount == 0) return kInvalidArgument;
  if (std::any_of(paths, paths + fileCount, [](const VelmoorChar16* path) { return path == nullptr; })) return kInvalidArgument;
  if (query == 0 || k == 0 || hits == nullptr || hitCount == nullptr) return kInvalidArgument;
  *hitCount = 0;
  if (failedFile != nullptr) *failedFile = kNoFailedFile;

  // hardware_concurrency() may return 0 when the count is unknown; one thread is used then.
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = std::min(threads, kMaxSearchThreads);
  NamedTagFiles files(paths, fileCount);
  const TagScanResult found = ScanTagFiles(files, query, k, threads);
  switch (found.outcome) {
    case TagScanOutcome::kDone:
      break;
    case TagScanOutcome::kOpenFailed:
    case TagScanOutcome::kReadFailed:
    case TagScanOutcome::kChanged:
      if (failedFile != nullptr) *failedFile = found.failedFile;
      return kFileInvalid;
    case TagScanOutcome::kNoMemory:
      // No single file is to blame, so *failedFile keeps kNoFailedFile.
      return kGpuFailure;
  }
  // At most k hits come back, so `hits` needs room for k; entries past the count stay unwritten.
  for (size_t r = 0; r < found.hits.size(); ++r) hits[r] = {found.hits[r].file, found.hits[r].index, found.hits[r].score};
  *hitCount = static_cast<uint32_t>(found.hits.size());
  return kOk;
}

}  // namespace velmoor
