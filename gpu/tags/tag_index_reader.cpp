#include "gpu/tags/tag_index_reader.h"

#include <algorithm>
#include <atomic>

#include "common/result.h"
#include "gpu/tags/run_on_threads.h"
#include "gpu/tags/tag_index_format.h"

namespace velmoor {
namespace {

// Below this many records the reads go through a small buffer of their own.
constexpr size_t kBufferedRecords = 64;

// Each thread of a parallel read takes at least this many records (6 MB of
// file): below that, starting a thread costs more than it saves.
constexpr size_t kRecordsPerThread = size_t{1} << 18;

// Each read lands in the part of the masks array not yet filled, whose 8
// bytes per record leave room for a third as many 24-byte records; taking
// the mask out of each moves it forward only, over bytes already used.
// Reads records [first, first + count) into out[0, count).
bool ReadMasksInPlace(ByteSource& file, uint64_t* out, size_t first, size_t count, size_t recordsPerRead) {
  std::byte buffer[kBufferedRecords * kTagIndexRecordSize];
  const size_t perRead = std::max<size_t>(recordsPerRead, 1);
  uint64_t offset = kTagIndexHeaderSize + uint64_t{first} * kTagIndexRecordSize;
  for (size_t done = 0; done < count;) {
    const size_t left = count - done;
    size_t records = std::min(left / 3, perRead);
    std::byte* into = reinterpret_cast<std::byte*>(out + done);
    if (records < std::min(perRead, kBufferedRecords)) {
      records = std::min({left, perRead, kBufferedRecords});
      into = buffer;
    }
    if (!file.ReadAt(offset, {into, records * kTagIndexRecordSize})) return false;
    for (size_t j = 0; j < records; ++j) out[done + j] = LoadLe64(into + j * kTagIndexRecordSize + kTagRecordMaskOffset);
    done += records;
    offset += uint64_t{records} * kTagIndexRecordSize;
  }
  return true;
}

// One thread copies from the page cache at well below memory bandwidth, so
// a large file is read in as many parts as threads, each part in place in
// its own stretch of the masks array.
bool ReadMasks(ByteSource& file, WorkingArray<uint64_t>& masks, size_t recordsPerRead, unsigned threads) {
  const size_t count = masks.size();
  std::atomic<bool> failed{false};
  RunInParts(count, PartCount(count, kRecordsPerThread, threads), [&](size_t, size_t first, size_t end) {
    if (!failed.load() && !ReadMasksInPlace(file, masks.data() + first, first, end - first, recordsPerRead)) failed = true;
  });
  return !failed.load();
}

}  // namespace

uint32_t ReadTagMasks(ByteSource& file, WorkingArray<uint64_t>& masks, size_t recordsPerRead, unsigned threads) {
  masks.Allocate(0, false);
  std::byte header[kTagIndexHeaderSize];
  uint64_t count = 0;
  if (file.Size() < kTagIndexHeaderSize || !file.ReadAt(0, header)) return kFileInvalid;
  if (CheckTagIndexHeader(header, file.Size(), count) != TagIndexFault::kNone) return kFileInvalid;
  if (!masks.Allocate(static_cast<size_t>(count), false)) return kGpuFailure;
  if (!ReadMasks(file, masks, recordsPerRead, threads)) {
    masks.Allocate(0, false);
    return kFileInvalid;
  }
  return kOk;
}

uint32_t ReadTagMasks(const VelmoorChar16* path, WorkingArray<uint64_t>& masks) {
  masks.Allocate(0, false);
  ReadOnlyFile file;
  if (file.Open(path) != OpenOutcome::kOpened) return kFileInvalid;
  const uint32_t result = ReadTagMasks(file, masks, kTagRecordsPerRead, MemoryBoundThreads());
  if (result == kOk && !file.ConfirmUnchanged()) {
    masks.Allocate(0, false);
    return kFileInvalid;
  }
  return result;
}

}  // namespace velmoor
