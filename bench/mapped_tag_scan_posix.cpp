#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <span>
#include <thread>

#include "bench/mapped_tag_scan.h"
#include "gpu/tags/tag_index_format.h"

namespace velmoor {
namespace {

void ScanRange(std::span<const std::byte> file, uint64_t first, uint64_t end, uint64_t query, uint32_t k, std::vector<ScoredRecord>& best) {
  best.clear();
  best.reserve(k + size_t{1});
  for (uint64_t i = first; i < end; ++i) {
    const auto s = static_cast<uint32_t>(std::popcount(LoadLe64(TagRecordAt(file, i) + kTagRecordMaskOffset) & query));
    // A full list whose last entry scores at least s would give j = k.
    if (s == 0 || (best.size() == k && best.back().score >= s)) continue;
    size_t j = 0;
    while (j < best.size() && best[j].score >= s) ++j;
    best.insert(best.begin() + static_cast<ptrdiff_t>(j), ScoredRecord{static_cast<uint32_t>(i), s});
    if (best.size() > k) best.pop_back();
  }
}

}  // namespace

bool MappedTagScan(const std::string& path, uint64_t query, uint32_t k, unsigned threads, std::vector<ScoredRecord>& best) {
  best.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_size < static_cast<off_t>(kTagIndexHeaderSize)) {
    close(fd);
    return false;
  }
  const auto size = static_cast<size_t>(info.st_size);
  void* const view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  close(fd);
  if (view == MAP_FAILED) return false;
  const std::span<const std::byte> file{static_cast<const std::byte*>(view), size};
  uint64_t count = 0;
  const bool valid = CheckTagIndex(file, count) == TagIndexFault::kNone;
  if (valid && threads <= 1) {
    ScanRange(file, 0, count, query, k, best);
  } else if (valid) {
    std::vector<std::vector<ScoredRecord>> lists(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
      workers.emplace_back([&, t] { ScanRange(file, count * t / threads, count * (t + 1) / threads, query, k, lists[t]); });
    for (std::thread& w : workers) w.join();
    for (const auto& list : lists) best.insert(best.end(), list.begin(), list.end());
    std::sort(best.begin(), best.end(),
              [](const ScoredRecord& a, const ScoredRecord& b) { return a.score != b.score ? a.score > b.score : a.index < b.index; });
    if (best.size() > k) best.resize(k);
  }
  munmap(view, size);
  return valid;
}

}  // namespace velmoor
