// Reads the tag masks out of a tag index file (layout in tag_index_format.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "gpu/tags/read_only_file.h"
#include "gpu/tags/working_array.h"
#include "velmoor/types.h"

namespace velmoor {

// Records read per call of the source, straight into the masks' own storage.
inline constexpr size_t kTagRecordsPerRead = 16384;

// Checks the header against the source's size and copies mask i of record i
// into `masks`, sized to the record count, reading `recordsPerRead` records
// at a time, on up to `threads` threads for a large file: the source's
// ReadAt must then be safe to call from several threads at once (the
// platform file's is). Returns VELMOOR_OK, VELMOOR_GPU_FAILURE (no memory for
// the masks) or VELMOOR_FILE_INVALID (not a tag index file, or a read fell
// short); `masks` is empty unless it returns VELMOOR_OK.
uint32_t ReadTagMasks(ByteSource& file, WorkingArray<uint64_t>& masks, size_t recordsPerRead = kTagRecordsPerRead, unsigned threads = 1);

// The same for the file at `path`, on up to MemoryBoundThreads() threads,
// which is closed again before this returns. A file that changed while it
// was read (written, truncated or grown, as far as read_only_file.h can
// tell; a rename over its path is not a change of what was read) gives 5.
uint32_t ReadTagMasks(const VelmoorChar16* path, WorkingArray<uint64_t>& masks);

}  // namespace velmoor
