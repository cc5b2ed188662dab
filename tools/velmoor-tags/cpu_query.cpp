#include "tools/velmoor-tags/cpu_query.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

#include "gpu/tags/run_on_threads.h"
#include "gpu/tags/tag_scan.h"
#include "tools/velmoor-tags/index_file.h"

namespace velmoor::tools {
namespace {

// Files held open at once: a query over thousands of files stays well within
// the descriptors a process may have. Each batch keeps its own best k, and
// the best k of all lies within those.
constexpr size_t kFilesPerBatch = 256;

std::string ChangedDuringQuery(const std::string& name) { return name + " changed during the query; run it again"; }

// Calls step(i) for i in [0, count) on the threads; returns the first i
// (in order) for which it returned false, or count.
template <typename Step>
size_t FirstFailure(size_t count, unsigned threads, Step step) {
  std::atomic<size_t> next{0};
  std::unique_ptr<bool[]> failed(new bool[count]());
  RunOnThreads(std::min<unsigned>(threads, static_cast<unsigned>(std::min<size_t>(count, 1024))), [&] {
    for (size_t i; (i = next.fetch_add(1)) < count;) failed[i] = !step(i);
  });
  return static_cast<size_t>(std::find(failed.get(), failed.get() + count, true) - failed.get());
}

bool QueryBatch(const std::vector<std::string>& names, size_t begin, size_t end, uint64_t query, uint32_t k, unsigned threads,
                std::vector<TagHit>& hits, std::string& error) {
  const size_t count = end - begin;
  std::vector<IndexFile> files(count);
  std::vector<std::string> errors(count);
  const size_t badOpen = FirstFailure(count, threads, [&](size_t i) {
    try {
      return files[i].Open(names[begin + i], errors[i]);
    } catch (const std::bad_alloc&) {
      errors[i] = "not enough memory to open " + names[begin + i];
      return false;
    }
  });
  if (badOpen < count) {
    error = errors[badOpen];
    return false;
  }

  std::vector<TagScanFile> scanned;
  scanned.reserve(count);
  for (IndexFile& file : files) scanned.push_back({&file.Source(), file.RecordCount()});
  TagScanResult result = ScanTagFiles(scanned, query, k, threads);
  if (result.outcome == TagScanOutcome::kReadFailed) {
    error = ChangedDuringQuery(names[begin + result.failedFile]);
    return false;
  }
  if (result.outcome == TagScanOutcome::kNoMemory) {
    error = "not enough memory for the query";
    return false;
  }

  const size_t changed = FirstFailure(count, threads, [&](size_t i) { return files[i].StillTheSame(); });
  if (changed < count) {
    error = ChangedDuringQuery(names[begin + changed]);
    return false;
  }
  for (TagHit& hit : result.hits) {
    hit.file += static_cast<uint32_t>(begin);
    hits.push_back(hit);
  }
  return true;
}

}  // namespace

bool QueryOnCpu(const std::vector<std::string>& names, uint64_t query, uint32_t k, unsigned threads, std::vector<TagHit>& hits,
                std::string& error) {
  hits.clear();
  for (size_t begin = 0; begin < names.size(); begin += kFilesPerBatch)
    if (!QueryBatch(names, begin, std::min(names.size(), begin + kFilesPerBatch), query, k, threads, hits, error)) return false;
  KeepBestTagHits(hits, k);
  return true;
}

}  // namespace velmoor::tools
