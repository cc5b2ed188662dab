// Reads the tag masks out of a tag index file (layout in tag_index_format.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "gpu/tags/working_array.h"
#include "velmoor/types.h"

namespace velmoor {

// Checks a file's bytes and copies mask i of record i into `masks`, sized to
// the record count. Returns 0, 4 (no memory for the masks) or 5 (not a tag
// index file); `masks` is empty unless it returns 0.
uint32_t CopyTagMasks(std::span<const std::byte> file, WorkingArray<uint64_t>& masks);

// The same for the file at `path`, which is released before this returns.
// Returns 0, 4 or 5 (the file cannot be opened, sized or mapped, or fails its
// checks).
uint32_t ReadTagMasks(const VelmoorChar16* path, WorkingArray<uint64_t>& masks);

}  // namespace velmoor
