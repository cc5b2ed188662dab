#include "gpu/tags/tag_scan.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>

#include "gpu/tags/run_on_threads.h"
#include "gpu/tags/tag_hit_collector.h"
#include "gpu/tags/tag_index_format.h"

namespace velmoor {
namespace {

// The chunks of all files in (file, index) order, numbered from 0; a shared
// counter hands them out, so each thread meets its chunks in that order too.
class ChunkList {
 public:
  ChunkList(std::span<const TagScanFile> files, uint64_t chunkRecords) : files_(files), chunkRecords_(chunkRecords) {
    firstChunk_.reserve(files.size() + 1);
    uint64_t total = 0;
    for (const TagScanFile& file : files) {
      firstChunk_.push_back(total);
      total += (file.recordCount + chunkRecords - 1) / chunkRecords;
    }
    firstChunk_.push_back(total);
  }
  uint64_t Count() const { return firstChunk_.back(); }

  struct Chunk {
    uint32_t file;
    uint64_t first, count;
  };
  Chunk At(uint64_t chunk) const {
    const auto file = static_cast<size_t>(std::upper_bound(firstChunk_.begin(), firstChunk_.end(), chunk) - firstChunk_.begin() - 1);
    const uint64_t first = (chunk - firstChunk_[file]) * chunkRecords_;
    return {static_cast<uint32_t>(file), first, std::min(chunkRecords_, files_[file].recordCount - first)};
  }

 private:
  std::span<const TagScanFile> files_;
  uint64_t chunkRecords_;
  std::vector<uint64_t> firstChunk_;
};

}  // namespace

TagScanResult ScanTagFiles(std::span<const TagScanFile> files, uint64_t query, uint32_t k, unsigned threads, TagScoreKernel kernel,
                           uint64_t chunkRecords) {
  TagScanResult result;
  if (k == 0 || files.empty()) return result;
  if (kernel == nullptr) kernel = ChooseTagScoreKernel();
  try {
    const ChunkList chunks(files, chunkRecords);
    threads = static_cast<unsigned>(std::clamp<uint64_t>(chunks.Count(), 1, std::max(threads, 1u)));
    std::atomic<uint64_t> nextChunk{0};
    std::atomic<bool> stop{false};
    std::mutex merge;
    bool noMemory = false, readFailed = false;
    uint32_t failedFile = UINT32_MAX;

    RunOnThreads(threads, [&] {
      try {
        TagHitCollector best(k);
        std::vector<std::byte> bytes(static_cast<size_t>(chunkRecords * kTagIndexRecordSize));
        std::vector<uint8_t> scores(static_cast<size_t>(chunkRecords));
        for (uint64_t c; !stop.load(std::memory_order_relaxed) && (c = nextChunk.fetch_add(1)) < chunks.Count();) {
          const ChunkList::Chunk chunk = chunks.At(c);
          const std::span<std::byte> into(bytes.data(), static_cast<size_t>(chunk.count * kTagIndexRecordSize));
          if (!files[chunk.file].source->ReadAt(kTagIndexHeaderSize + chunk.first * kTagIndexRecordSize, into)) {
            const std::lock_guard lock(merge);
            readFailed = true;
            failedFile = std::min(failedFile, chunk.file);
            stop = true;
            break;
          }
          kernel(bytes.data(), static_cast<size_t>(chunk.count), query, scores.data());
          uint32_t floor = best.Floor();
          for (size_t i = 0; i < chunk.count; ++i) {
            if (scores[i] <= floor) continue;
            TagHit hit{scores[i], chunk.file, static_cast<uint32_t>(chunk.first + i), {}};
            const std::byte* id = bytes.data() + i * kTagIndexRecordSize;
            std::copy(id, id + kTagRecordIdSize, hit.id.begin());
            best.Offer(hit);
            floor = best.Floor();
          }
        }
        const std::lock_guard lock(merge);
        best.MoveTo(result.hits);
      } catch (const std::bad_alloc&) {
        const std::lock_guard lock(merge);
        noMemory = true;
        stop = true;
      }
    });
    if (readFailed) return {TagScanOutcome::kReadFailed, failedFile, {}};
    if (noMemory) return {TagScanOutcome::kNoMemory, 0, {}};
    KeepBestTagHits(result.hits, k);
  } catch (const std::bad_alloc&) {
    return {TagScanOutcome::kNoMemory, 0, {}};
  }
  return result;
}

}  // namespace velmoor
