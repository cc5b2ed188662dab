// Writing a whole file so that readers of its name see the old file or the
// new one, never part of either.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace velmoor::tools {

// Writes `bytes` to a fresh name beside `path` and renames it into place, so
// `path` is either untouched or complete. A file it replaces keeps its
// permission bits; the bytes are never readable by more than that while
// they are written. Refuses to replace anything that is not a regular file.
// On failure says why in `error` and leaves nothing behind.
bool ReplaceFile(const std::filesystem::path& path, const std::vector<std::byte>& bytes, std::string& error);

}  // namespace velmoor::tools
