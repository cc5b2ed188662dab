#include "gpu/tags/tag_index_reader.h"

#include "common/result.h"
#include "gpu/tags/mapped_file.h"
#include "gpu/tags/tag_index_format.h"

namespace velmoor {

uint32_t CopyTagMasks(std::span<const std::byte> file, WorkingArray<uint64_t>& masks) {
  masks.Allocate(0, false);
  uint64_t count = 0;
  if (CheckTagIndex(file, count) != TagIndexFault::kNone) return kFileInvalid;
  if (!masks.Allocate(static_cast<size_t>(count), false)) return kGpuFailure;
  const std::byte* record = TagRecordAt(file, 0);
  for (size_t i = 0; i < masks.size(); ++i, record += kTagIndexRecordSize) masks[i] = LoadLe64(record + kTagRecordMaskOffset);
  return kOk;
}

uint32_t ReadTagMasks(const VelmoorChar16* path, WorkingArray<uint64_t>& masks) {
  masks.Allocate(0, false);
  return MapFileAndRead(
      path, kTagIndexHeaderSize,
      [](std::span<const std::byte> file, void* context) noexcept {
        return CopyTagMasks(file, *static_cast<WorkingArray<uint64_t>*>(context));
      },
      &masks);
}

}  // namespace velmoor
