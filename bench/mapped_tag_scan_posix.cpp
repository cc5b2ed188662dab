/*
 * Finds the k records whose masks share the most bits with a query, reading index files through
 * mmap. Both entry points open a Mapping, take its checked bytes and record count from Index, and
 * run ScanRange over them. Each worker fills a list of its own, so scanning needs no lock, and
 * Merge may read the lists only after the workers are joined. One file is split by record range,
 * while several files are handed out whole through an atomic counter.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <span>
#include <thread>

#include "bench/mapped_tag_scan.h"
#include "gpu/tags/tag_index_format.h"

namespace velmoor {
namespace {

// No two records share both file and index, so this order has no ties and the merged result
// doesn't depend on how the threads split the work.
bool Better(const ScoredRecord& a, const ScoredRecord& b) {
  if (a.score != b.score) return a.score > b.score;
  if (a.file != b.file) return a.file < b.file;
  return a.index < b.index;
}

// Adds records [first, end) of `file` to `best` (kept in insertion order).
void ScanRange(std::span<const std::byte> file, uint32_t fileNumber, uint64_t first, uint64_t end, uint64_t query, uint32_t k,
               std::vector<ScoredRecord>& best) {
  for (uint64_t i = first; i < end; ++i) {
    // The score runs from 0 to 64. Records that share no bit with the query are dropped, so the
    // result can hold fewer than k.
    const auto s = static_cast<uint32_t>(std::popcount(LoadLe64(TagRecordAt(file, i) + kTagRecordMaskOffset) & query));
    // A full list whose last entry scores at least s would give j = k.
    if (s == 0 || (best.size() == k && best.back().score >= s)) continue;
    // With scores 5, 3, 3 and k = 4, a new 4 goes in at j = 1, while a new 3 passes its equals and
    // goes last, behind the lower indices.
    size_t j = 0;
    while (j < best.size() && best[j].score >= s) ++j;
    best.insert(best.begin() + static_cast<ptrdiff_t>(j), ScoredRecord{fileNumber, static_cast<uint32_t>(i), s});
    if (best.size() > k) best.pop_back();
  }
}

// A file mapped read-only for as long as this lives.
class Mapping {
 public:
  Mapping(const std::string& path, Populate populate) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_size >= static_cast<off_t>(kTagIndexHeaderSize)) {
      size_ = static_cast<size_t>(info.st_size);
      view_ = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | (populate == Populate::kUpFront ? MAP_POPULATE : 0), fd, 0);
    }
    // A mapping stays valid after its descriptor is closed.
    close(fd);
  }
  ~Mapping() {
    // mmap reports failure as MAP_FAILED, not null, so that value also marks an object that holds
    // nothing to unmap.
    if (view_ != MAP_FAILED) munmap(view_, size_);
  }
  // A copy would unmap the same range twice.
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  // The bytes when the file is a tag index, with its record count; empty otherwise.
  std::span<const std::byte> Index(uint64_t& records) const {
    records = 0;
    if (view_ == MAP_FAILED) return {};
    const std::span<const std::byte> bytes{static_cast<const std::byte*>(view_), size_};
    return CheckTagIndex(bytes, records) == TagIndexFault::kNone ? bytes : std::span<const std::byte>{};
  }

 private:
  void* view_ = MAP_FAILED;
  size_t size_ = 0;
};

// A record among the best k overall is also among the best k of its own list, so the lists
// together hold all that is needed.
void Merge(std::vector<std::vector<ScoredRecord>>& lists, uint32_t k, std::vector<ScoredRecord>& best) {
  for (const auto& list : lists) best.insert(best.end(), list.begin(), list.end());
  std::sort(best.begin(), best.end(), Better);
  if (best.size() > k) best.resize(k);
}

}  // namespace

bool MappedTagScan(const std::string& path, uint64_t query, uint32_t k, unsigned threads, std::vector<ScoredRecord>& best,
                   Populate populate) {
  best.clear();
  const Mapping mapping(path, populate);
  uint64_t count = 0;
  const std::span<const std::byte> file = mapping.Index(count);
  if (file.empty()) return false;
  if (threads <= 1) {
    // ScanRange inserts before it drops the last entry, so the list briefly holds k + 1.
    best.reserve(k + size_t{1});
    ScanRange(file, 0, 0, count, query, k, best);
    return true;
  }
  std::vector<std::vector<ScoredRecord>> lists(threads);
  std::vector<std::thread> workers;
  // Each range ends where the next begins: 10 records on 3 threads give [0, 3), [3, 6) and [6,
  // 10).
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&, t] { ScanRange(file, 0, count * t / threads, count * (t + 1) / threads, query, k, lists[t]); });
  for (std::thread& w : workers) w.join();
  Merge(lists, k, best);
  return true;
}

bool MappedTagScanFiles(const std::vector<std::string>& paths, uint64_t query, uint32_t k, unsigned threads,
                        std::vector<ScoredRecord>& best, Populate populate) {
  best.clear();
  threads = std::max(threads, 1u);
  std::vector<std::vector<ScoredRecord>> lists(threads);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  const auto work = [&](unsigned t) {
    // Each file goes to exactly one thread. A thread's file numbers only rise, so ties within its
    // list stay in file order as Better wants.
    for (size_t f; (f = next.fetch_add(1)) < paths.size();) {
      const Mapping mapping(paths[f], populate);
      uint64_t count = 0;
      const std::span<const std::byte> file = mapping.Index(count);
      // A bad file makes the call return false, but the other files are still scanned and merged
      // into best.
      if (file.empty()) failed = true;
      ScanRange(file, static_cast<uint32_t>(f), 0, count, query, k, lists[t]);
    }
  };
  std::vector<std::thread> workers;
  for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work, t);
  // The calling thread is worker 0, so one thread fewer is started, and none when threads is 1.
  work(0);
  for (std::thread& w : workers) w.join();
  Merge(lists, k, best);
  return !failed.load();
}

}  // namespace velmoor
