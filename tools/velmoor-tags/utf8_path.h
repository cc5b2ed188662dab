// File names arrive as UTF-8 on every platform (arguments.h); these turn one
// into what the standard library and the exports take.
#pragma once

#include <filesystem>
#include <string>

#include "gpu/tags/file_name_bytes.h"
#include "velmoor/types.h"

namespace velmoor::tools {

inline std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// NUL-terminated UTF-16, as the exports take a path.
inline std::basic_string<VelmoorChar16> ExportPathOf(const std::string& name) {
  const std::u16string utf16 = FileNameUtf16Of(name);
  return {utf16.begin(), utf16.end()};
}

}  // namespace velmoor::tools
