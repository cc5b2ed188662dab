#include "gpu/tags/tag_scan_schedule.h"

#include <algorithm>

namespace velmoor {

TagScanSchedule::TagScanSchedule(uint32_t fileCount, uint64_t chunkRecords, uint32_t maxOpen, uint32_t lookahead)
    : count_(fileCount),
      chunkRecords_(chunkRecords),
      maxOpen_(std::max(maxOpen, 1u)),
      lookahead_(std::max(lookahead, 1u)),
      records_(fileCount),
      firstChunk_(size_t{fileCount} + 1),
      chunksLeft_(new std::atomic<uint64_t>[fileCount]()),
      opened_(fileCount) {}

uint64_t TagScanSchedule::KnownChunks() const {
  // Every file not yet opened has at least one record, hence one chunk.
  const std::lock_guard lock(const_cast<std::mutex&>(publishing_));
  return firstChunk_[publishedFiles_] + (count_ - publishedFiles_);
}

void TagScanSchedule::Signal() {
  {
    const std::lock_guard lock(eventsLock_);
    events_.fetch_add(1, std::memory_order_release);
  }
  eventsChanged_.notify_all();
}

void TagScanSchedule::WaitForEvent(uint32_t seen) {
  std::unique_lock lock(eventsLock_);
  eventsChanged_.wait(lock, [&] { return events_.load(std::memory_order_acquire) != seen; });
}

void TagScanSchedule::Stop() {
  stop_.store(true);
  Signal();
}

void TagScanSchedule::Publish(uint32_t file, uint64_t records) {
  const std::lock_guard lock(publishing_);
  records_[file] = records;
  chunksLeft_[file].store((records + chunkRecords_ - 1) / chunkRecords_, std::memory_order_relaxed);
  opened_[file] = 1;
  uint32_t f = publishedFiles_;
  for (; f < count_ && opened_[f]; ++f) firstChunk_[f + 1] = firstChunk_[f] + chunksLeft_[f].load(std::memory_order_relaxed);
  if (f == publishedFiles_) return;  // an earlier file is still being opened
  publishedFiles_ = f;
  published_.store(firstChunk_[f], std::memory_order_release);
  if (f == count_) allPublished_.store(true, std::memory_order_release);
  Signal();
}

void TagScanSchedule::Fail(const TagScanReport& done) {
  {
    const std::lock_guard lock(failing_);
    // The first failing file in order is the one reported, whichever failed first in time.
    if (done.file < failedFile_) {
      failedFile_ = done.file;
      failedStep_ = done.step;
    }
  }
  Stop();
}

bool TagScanSchedule::Take(const TagScanReport& done, TagScanTask& finish) {
  switch (done.step) {
    case TagScanStep::kNothing:
      return false;
    case TagScanStep::kOpen:
      if (done.ok) {
        Publish(done.file, done.records);
      } else {
        open_.fetch_sub(1);
        Fail(done);
      }
      return false;
    case TagScanStep::kScan:
      if (!done.ok) {
        Fail(done);
        return false;
      }
      // The worker that scored the last chunk checks the file, at once.
      if (chunksLeft_[done.file].fetch_sub(1, std::memory_order_acq_rel) != 1) return false;
      finish = {TagScanStep::kFinish, done.file, 0};
      return true;
    case TagScanStep::kFinish:
      open_.fetch_sub(1);
      if (!done.ok) Fail(done);
      Signal();  // a file may be opened in its place
      return false;
  }
  return false;
}

bool TagScanSchedule::TryOpen(const TagScanCursor& cursor, bool ahead, TagScanTask& task) {
  const uint64_t file = nextOpen_.load(std::memory_order_relaxed);
  if (file >= count_ || (ahead && file - std::min<uint64_t>(file, cursor.file) >= lookahead_)) return false;
  if (open_.fetch_add(1) >= maxOpen_) {
    open_.fetch_sub(1);
    Signal();  // another worker may have been refused because of this one
    return false;
  }
  const uint64_t mine = nextOpen_.fetch_add(1);
  if (mine >= count_) {
    open_.fetch_sub(1);
    Signal();
    return false;
  }
  task = {TagScanStep::kOpen, static_cast<uint32_t>(mine), 0};
  return true;
}

TagScanTask TagScanSchedule::Next(TagScanCursor& cursor, const TagScanReport& done) {
  TagScanTask task;
  if (Take(done, task)) return task;
  for (;;) {
    const uint32_t seen = events_.load(std::memory_order_acquire);
    if (stop_.load()) return {};
    // Opens first while few files are opened ahead of the scan, so that one
    // is ready when the scan reaches it.
    if (cursor.chunk == TagScanCursor::kNone) {
      if (TryOpen(cursor, true, task)) return task;
      cursor.chunk = nextChunk_.fetch_add(1, std::memory_order_relaxed);
    }
    uint64_t published = published_.load(std::memory_order_acquire);
    if (cursor.chunk >= published && allPublished_.load(std::memory_order_acquire)) {
      published = published_.load(std::memory_order_acquire);
      if (cursor.chunk >= published) return {};  // past the last chunk
    }
    if (cursor.chunk < published) {
      // Chunks are claimed in order, so the file is this one or a later one.
      while (firstChunk_[cursor.file + 1] <= cursor.chunk) ++cursor.file;
      task = {TagScanStep::kScan, cursor.file, cursor.chunk - firstChunk_[cursor.file]};
      cursor.chunk = TagScanCursor::kNone;
      return task;
    }
    // The claimed chunk's file is not opened yet: open one meanwhile, or wait.
    if (TryOpen(cursor, false, task)) return task;
    WaitForEvent(seen);
  }
}

}  // namespace velmoor
