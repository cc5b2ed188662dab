#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <thread>

#include "bench/mapped_tag_scan.h"

namespace velmoor {

std::vector<std::pair<uint32_t, uint32_t>> MappedTagScan(const std::string& path, uint64_t query, uint32_t k, unsigned threads) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return {};
  struct stat info {};
  fstat(fd, &info);
  const auto size = static_cast<size_t>(info.st_size);
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return {};
  const auto* bytes = static_cast<const unsigned char*>(map);
  const uint64_t count = (size - 32) / 24;

  using Entry = std::pair<uint32_t, uint32_t>;
  std::vector<std::vector<Entry>> lists(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::vector<Entry>& best = lists[t];
      best.reserve(k + 1);
      for (uint64_t i = count * t / threads, end = count * (t + 1) / threads; i < end; ++i) {
        uint64_t mask;
        std::memcpy(&mask, bytes + 32 + 24 * i + 16, 8);
        const auto s = static_cast<uint32_t>(std::popcount(mask & query));
        if (s == 0 || (best.size() == k && best.back().first >= s)) continue;
        size_t j = 0;
        while (j < best.size() && best[j].first >= s) ++j;
        best.insert(best.begin() + static_cast<std::ptrdiff_t>(j), Entry{s, static_cast<uint32_t>(i)});
        if (best.size() > k) best.pop_back();
      }
    });
  }
  for (std::thread& w : workers) w.join();
  munmap(map, size);
  std::vector<Entry> all;
  for (const auto& list : lists) all.insert(all.end(), list.begin(), list.end());
  std::sort(all.begin(), all.end(),
            [](const Entry& a, const Entry& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  if (all.size() > k) all.resize(k);
  return all;
}

}  // namespace velmoor
