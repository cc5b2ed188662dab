/*
 * Reads hit records back in index order, joining nearby ones into one read, and recomputes each
 * score from the record's mask to tell whether the file still matches the search. Hits gathered
 * from several files are then ranked together and cut to k.
 */
#include "tools/velmoor-tags/hit_records.h"

#include <algorithm>
#include <bit>

#include "gpu/tags/tag_index_format.h"

namespace velmoor::tools {
namespace {

// Hits this close together are read in one go (up to 384 KiB at a time).
constexpr uint64_t kRecordsPerRead = 16384;

}  // namespace

// On false, `out` may already hold some of the hits, so the caller must discard it.
bool ReadHitRecords(ByteSource& file, uint64_t records, uint64_t query, std::span<const TagHit> hits, std::vector<ShownHit>& out) {
  std::vector<TagHit> byIndex(hits.begin(), hits.end());
  std::sort(byIndex.begin(), byIndex.end(), [](const TagHit& a, const TagHit& b) { return a.index < b.index; });
  // The list is sorted, so checking the last index is enough for all of them.
  if (!byIndex.empty() && byIndex.back().index >= records) return false;
  std::vector<std::byte> bytes;
  for (size_t first = 0, end; first < byIndex.size(); first = end) {
    const uint64_t from = byIndex[first].index;
    // The distance counts from the first hit of the group, which bounds the buffer: indices 5, 100
    // and 16389 give one read of 5 to 100 and another of 16389, since 16389 - 5 is no longer below
    // 16384.
    for (end = first + 1; end < byIndex.size() && byIndex[end].index - from < kRecordsPerRead;) ++end;
    const uint64_t span = byIndex[end - 1].index - from + 1;
    bytes.resize(static_cast<size_t>(span * kTagIndexRecordSize));
    if (!file.ReadAt(kTagIndexHeaderSize + from * kTagIndexRecordSize, bytes)) return false;
    for (size_t h = first; h < end; ++h) {
      const std::byte* record = bytes.data() + (byIndex[h].index - from) * kTagIndexRecordSize;
      if (static_cast<uint32_t>(std::popcount(LoadLe64(record + kTagRecordMaskOffset) & query)) != byIndex[h].score) return false;
      ShownHit shown{byIndex[h], {}};
      std::transform(record, record + kTagRecordIdSize, shown.id.begin(), [](std::byte b) { return std::to_integer<uint8_t>(b); });
      out.push_back(shown);
    }
  }
  return true;
}

void KeepBestShownHits(std::vector<ShownHit>& hits, uint32_t k) {
  const auto better = [](const ShownHit& a, const ShownHit& b) { return BetterTagHit(a.hit, b.hit); };
  if (hits.size() > k) {
    // Moves the best k to the front unsorted, so that only those are sorted below.
    std::nth_element(hits.begin(), hits.begin() + k, hits.end(), better);
    hits.resize(k);
  }
  std::sort(hits.begin(), hits.end(), better);
}

}  // namespace velmoor::tools
