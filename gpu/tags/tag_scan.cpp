#include "gpu/tags/tag_scan.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "gpu/tags/run_on_threads.h"
#include "gpu/tags/tag_hit_collector.h"
#include "gpu/tags/tag_index_format.h"
#include "gpu/tags/tag_scan_schedule.h"

namespace velmoor {
namespace {

// Records a kernel looks at in one go: few enough that a run holding a
// record for the list is soon scored one by one, enough that the call costs
// nothing beside the run.
constexpr size_t kScanRun = 64;

// Files given open: opening is taking the checked count, finishing is nothing.
class OpenedFiles final : public TagScanFiles {
 public:
  explicit OpenedFiles(std::span<const TagScanFile> files) : files_(files) {}
  uint32_t Count() const override { return static_cast<uint32_t>(files_.size()); }
  uint32_t MaxOpen() const override { return std::max(Count(), 1u); }
  bool Open(uint32_t file, uint64_t& records) override {
    records = files_[file].recordCount;
    return true;
  }
  ByteSource& Source(uint32_t file) noexcept override { return *files_[file].source; }
  bool Finish(uint32_t) noexcept override { return true; }
  uint32_t FirstChangedSinceRead(unsigned) noexcept override { return kNoFile; }

 private:
  std::span<const TagScanFile> files_;
};

// One thread's part: its buffer, its best k, the tasks it takes in turn.
class ScanWorker {
 public:
  ScanWorker(TagScanFiles& files, TagScanSchedule& schedule, uint64_t query, uint32_t k, TagScoreKernel kernel, uint64_t chunkRecords)
      : files_(files), schedule_(schedule), query_(query), k_(k), kernel_(kernel), best_(k) {
    if (k > 0) bytes_.resize(static_cast<size_t>(chunkRecords * kTagIndexRecordSize));
  }

  // Does `task` and the ones it is given after it. Throws std::bad_alloc.
  void Run(TagScanTask task) {
    for (; task.step != TagScanStep::kNothing; task = schedule_.Next(cursor_, report_)) report_ = Do(task);
  }
  // Each thread's first task comes from the shared queue.
  void Run() { Run(schedule_.Next(cursor_, {})); }
  // The task after `done`.
  TagScanTask After(const TagScanReport& done) { return schedule_.Next(cursor_, done); }
  TagScanTask First() { return schedule_.Next(cursor_, {}); }

  TagScanReport Do(const TagScanTask& task) {
    TagScanReport report{task.step, task.file, true, 0};
    switch (task.step) {
      case TagScanStep::kOpen:
        report.ok = files_.Open(task.file, report.records);
        break;
      case TagScanStep::kScan:
        report.ok = k_ == 0 || Scan(task.file, task.chunk);
        break;
      case TagScanStep::kFinish:
        report.ok = files_.Finish(task.file);
        break;
      case TagScanStep::kNothing:
        break;
    }
    return report;
  }

  void MoveTo(std::vector<TagHit>& out) { best_.MoveTo(out); }

 private:
  bool Scan(uint32_t file, uint64_t chunk) {
    const uint64_t chunkRecords = bytes_.size() / kTagIndexRecordSize;
    const uint64_t first = chunk * chunkRecords;
    const auto count = static_cast<size_t>(std::min<uint64_t>(chunkRecords, schedule_.RecordCount(file) - first));
    const std::span<std::byte> into(bytes_.data(), count * kTagIndexRecordSize);
    if (!files_.Source(file).ReadAt(kTagIndexHeaderSize + first * kTagIndexRecordSize, into)) return false;
    // Runs of records that hold nothing above the floor are passed over on
    // their highest score; the others are scored record by record.
    uint32_t floor = best_.Floor();
    for (size_t from = 0; from < count; from += kScanRun) {
      const size_t to = std::min(from + kScanRun, count);
      const std::byte* run = bytes_.data() + from * kTagIndexRecordSize;
      if (kernel_(run, to - from, query_) <= floor) continue;
      for (size_t i = from; i < to; ++i) {
        const uint32_t score = TagScore(bytes_.data() + i * kTagIndexRecordSize, query_);
        if (score <= floor) continue;
        best_.Offer({score, file, static_cast<uint32_t>(first + i)});
        floor = best_.Floor();
      }
    }
    return true;
  }

  TagScanFiles& files_;
  TagScanSchedule& schedule_;
  uint64_t query_;
  uint32_t k_;
  TagScoreKernel kernel_;
  TagHitCollector best_;
  std::vector<std::byte> bytes_;
  TagScanReport report_;
  TagScanCursor cursor_;
};

TagScanOutcome OutcomeOf(TagScanStep failed) {
  switch (failed) {
    case TagScanStep::kOpen:
      return TagScanOutcome::kOpenFailed;
    case TagScanStep::kScan:
      return TagScanOutcome::kReadFailed;
    case TagScanStep::kFinish:
      return TagScanOutcome::kChanged;
    case TagScanStep::kNothing:
      break;
  }
  return TagScanOutcome::kDone;
}

}  // namespace

TagScanResult ScanTagFiles(TagScanFiles& files, uint64_t query, uint32_t k, unsigned threads, TagScoreKernel kernel,
                           uint64_t chunkRecords) {
  TagScanResult result;
  if (files.Count() == 0) return result;
  if (kernel == nullptr) kernel = ChooseTagScoreKernel();
  threads = std::max(threads, 1u);
  try {
    TagScanSchedule schedule(files.Count(), chunkRecords, files.MaxOpen(), static_cast<uint32_t>(std::min(threads, files.Count())));
    std::mutex merge;
    bool noMemory = false;
    // The first file is opened before any thread is started, so that no more
    // start than there are chunks.
    ScanWorker first(files, schedule, query, k, kernel, chunkRecords);
    const TagScanTask firstTask = first.After(first.Do(first.First()));
    threads = static_cast<unsigned>(std::min<uint64_t>(threads, schedule.KnownChunks()));
    bool firstTaken = false;

    RunOnThreads(threads, [&] {
      try {
        std::unique_lock lock(merge);
        const bool mine = !firstTaken;
        firstTaken = true;
        lock.unlock();
        if (mine) {
          first.Run(firstTask);
          lock.lock();
          first.MoveTo(result.hits);
          return;
        }
        ScanWorker worker(files, schedule, query, k, kernel, chunkRecords);
        worker.Run();
        lock.lock();
        worker.MoveTo(result.hits);
      } catch (const std::bad_alloc&) {
        schedule.Stop();
        const std::lock_guard lock(merge);
        noMemory = true;
      }
    });
    if (schedule.FailedStep() != TagScanStep::kNothing) return {OutcomeOf(schedule.FailedStep()), schedule.FailedFile(), {}};
    if (noMemory) return {TagScanOutcome::kNoMemory, 0, {}};
    if (const uint32_t changed = files.FirstChangedSinceRead(threads); changed != TagScanFiles::kNoFile)
      return {TagScanOutcome::kChanged, changed, {}};
    KeepBestTagHits(result.hits, k);
  } catch (const std::bad_alloc&) {
    return {TagScanOutcome::kNoMemory, 0, {}};
  }
  return result;
}

TagScanResult ScanTagFiles(std::span<const TagScanFile> files, uint64_t query, uint32_t k, unsigned threads, TagScoreKernel kernel,
                           uint64_t chunkRecords) {
  if (k == 0 || files.empty()) return {};
  OpenedFiles opened(files);
  return ScanTagFiles(opened, query, k, threads, kernel, chunkRecords);
}

}  // namespace velmoor
