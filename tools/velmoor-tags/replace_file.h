// Writing a whole file so that readers of its name see the old file or the
// new one, never part of either.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velmoor::tools {

// Writes `bytes` to a fresh name beside the file `name` (file_names.h) and
// renames it into place, so the file is either untouched or complete. A
// symbolic link is written through: the file it names is replaced and the
// link kept (a link that names no file is refused). A file it replaces
// keeps its permission bits; the bytes are never readable by more than
// that while they are written. Refuses to replace anything that is not a
// regular file. On failure says why in `error`, naming `name`, and leaves
// nothing behind, also when the write is interrupted (temporary_file.h).
bool ReplaceFile(const std::string& name, const std::vector<std::byte>& bytes, std::string& error);

}  // namespace velmoor::tools
