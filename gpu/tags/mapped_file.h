// Read-only access to a whole file through a mapping, provided by each
// platform (mapped_file_<platform>.cpp). The file is held only while the
// reader runs: view, mapping and file are released, in that order, before
// MapFileAndRead returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "velmoor/types.h"

namespace velmoor {

// Gets the file's bytes; must not throw, since the mapping is released only
// on return. Its result becomes MapFileAndRead's result.
using MappedFileReader = uint32_t (*)(std::span<const std::byte> bytes, void* context) noexcept;

// Opens the NUL-terminated UTF-16 `path` for reading (other readers may open
// it meanwhile, writers may not, where the platform can say so), maps all of
// it read-only and calls `read` once. Returns VELMOOR_FILE_INVALID without
// calling `read` when the file cannot be opened, sized or mapped, is not a
// regular file, or is shorter than minimumSize (checked before mapping, so a
// mapping is never empty).
uint32_t MapFileAndRead(const VelmoorChar16* path, uint64_t minimumSize, MappedFileReader read, void* context);

}  // namespace velmoor
