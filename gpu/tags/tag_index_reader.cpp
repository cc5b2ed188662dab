#include "gpu/tags/tag_index_reader.h"

#include <algorithm>

#include "common/result.h"
#include "gpu/tags/tag_index_format.h"

namespace velmoor {
namespace {

// Below this many records the reads go through a small buffer of their own.
constexpr size_t kBufferedRecords = 64;

// Each read lands in the part of the masks array not yet filled, whose 8
// bytes per record leave room for a third as many 24-byte records; taking
// the mask out of each moves it forward only, over bytes already used.
bool ReadMasksInPlace(ByteSource& file, WorkingArray<uint64_t>& masks, size_t recordsPerRead) {
  uint64_t* const out = masks.data();
  const size_t count = masks.size();
  std::byte buffer[kBufferedRecords * kTagIndexRecordSize];
  const size_t perRead = std::max<size_t>(recordsPerRead, 1);
  uint64_t offset = kTagIndexHeaderSize;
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

}  // namespace

uint32_t ReadTagMasks(ByteSource& file, WorkingArray<uint64_t>& masks, size_t recordsPerRead) {
  masks.Allocate(0, false);
  std::byte header[kTagIndexHeaderSize];
  uint64_t count = 0;
  if (file.Size() < kTagIndexHeaderSize || !file.ReadAt(0, header)) return kFileInvalid;
  if (CheckTagIndexHeader(header, file.Size(), count) != TagIndexFault::kNone) return kFileInvalid;
  if (!masks.Allocate(static_cast<size_t>(count), false)) return kGpuFailure;
  if (!ReadMasksInPlace(file, masks, recordsPerRead)) {
    masks.Allocate(0, false);
    return kFileInvalid;
  }
  return kOk;
}

uint32_t ReadTagMasks(const VelmoorChar16* path, WorkingArray<uint64_t>& masks) {
  masks.Allocate(0, false);
  ReadOnlyFile file;
  if (file.Open(path) != OpenOutcome::kOpened) return kFileInvalid;
  const uint32_t result = ReadTagMasks(file, masks);
  if (result == kOk && !file.Unchanged()) {
    masks.Allocate(0, false);
    return kFileInvalid;
  }
  return result;
}

}  // namespace velmoor
