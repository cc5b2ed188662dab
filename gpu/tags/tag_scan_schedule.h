// The order of work in a scan of files that are opened as it goes: every
// file is opened (and its header checked) by a worker, its chunks read and
// scored, and once its last chunk is done it is checked and closed, all by
// the same set of threads taking items from one queue. Opens run ahead of
// the scan, so they overlap reading; chunks are handed out in (file, index)
// order, as the hit collectors need, from one counter without a lock; and
// no more files are held open at once than the caller allows, however many
// threads there are.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace velmoor {

enum class TagScanStep : uint8_t {
  kNothing,  // no work is left, or the scan stops
  kOpen,     // open file `file` and check its header
  kScan,     // read and score chunk `chunk` of file `file`
  kFinish,   // all of file `file` was read: check it and close it
};

struct TagScanTask {
  TagScanStep step = TagScanStep::kNothing;
  uint32_t file = 0;
  uint64_t chunk = 0;  // within the file
};

// How a task went, handed back with the request for the next one.
struct TagScanReport {
  TagScanStep step = TagScanStep::kNothing;  // the task's step; kNothing: no task done
  uint32_t file = 0;
  bool ok = true;
  uint64_t records = 0;  // for kOpen that went well: the file's record count
};

// One worker's place in the scan.
struct TagScanCursor {
  static constexpr uint64_t kNone = UINT64_MAX;
  uint64_t chunk = kNone;  // claimed (in the numbering of all chunks) and not yet given
  uint32_t file = 0;       // the file of the last chunk given
};

class TagScanSchedule {
 public:
  // `maxOpen` (at least 1) bounds the files open at once; `lookahead` is
  // how many files may be opened ahead of the one being scanned.
  // Throws std::bad_alloc.
  TagScanSchedule(uint32_t fileCount, uint64_t chunkRecords, uint32_t maxOpen, uint32_t lookahead);

  // Takes in what the worker's previous task did and gives its next one,
  // waiting while none can be given yet (a file still being opened holds
  // the chunk the worker claimed).
  TagScanTask Next(TagScanCursor& cursor, const TagScanReport& done);
  // Stops the scan: every later Next gives kNothing.
  void Stop();

  // The record count of an opened file; valid for a task that scans it.
  uint64_t RecordCount(uint32_t file) const { return records_[file]; }
  // The chunks of the whole scan, or a lower bound until all are opened.
  uint64_t KnownChunks() const;

  // After the scan: the first file (in order) whose step failed, as that
  // step, or kNothing.
  TagScanStep FailedStep() const { return failedStep_; }
  uint32_t FailedFile() const { return failedFile_; }

 private:
  bool Take(const TagScanReport& done, TagScanTask& finish);
  void Publish(uint32_t file, uint64_t records);
  void Fail(const TagScanReport& done);
  bool TryOpen(const TagScanCursor& cursor, bool ahead, TagScanTask& task);
  void Signal();
  void WaitForEvent(uint32_t seen);

  const uint32_t count_;
  const uint64_t chunkRecords_;
  const uint32_t maxOpen_, lookahead_;

  // Written before the file is published, read after.
  std::vector<uint64_t> records_;
  std::vector<uint64_t> firstChunk_;  // [file]: the number of its first chunk; count_ + 1 entries
  std::unique_ptr<std::atomic<uint64_t>[]> chunksLeft_;
  std::vector<uint8_t> opened_;  // under publishing_

  std::mutex publishing_;               // opened files are published in order
  uint32_t publishedFiles_ = 0;         // under publishing_
  std::atomic<uint64_t> published_{0};  // chunks of the files published
  std::atomic<bool> allPublished_{false};

  std::atomic<uint64_t> nextChunk_{0};
  std::atomic<uint64_t> nextOpen_{0};
  std::atomic<uint32_t> open_{0};  // files taken for opening and not yet closed or failed
  std::atomic<bool> stop_{false};
  // Bumped (under eventsLock_) on each change a waiting worker may need.
  // Waiting goes through a condition variable, not the atomic's own wait:
  // where the C++ runtime has no futex (mingw-w64's GCC 12), its atomic wait
  // compares the value outside the lock its notify never takes, so a wakeup
  // between the two is lost and the worker sleeps for good.
  std::atomic<uint32_t> events_{0};
  std::mutex eventsLock_;
  std::condition_variable eventsChanged_;

  std::mutex failing_;
  TagScanStep failedStep_ = TagScanStep::kNothing;
  uint32_t failedFile_ = UINT32_MAX;
};

}  // namespace velmoor
