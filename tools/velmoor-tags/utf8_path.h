// File names arrive as UTF-8 on every platform (arguments.h); these turn one
// into what the standard library and the exports take.
#pragma once

#include <filesystem>
#include <string>

#include "velmoor/types.h"

namespace velmoor::tools {

inline std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// NUL-terminated UTF-16, as the exports take a path.
inline std::basic_string<VelmoorChar16> ExportPathOf(const std::string& utf8) {
  const std::u16string utf16 = PathOf(utf8).u16string();
  return {utf16.begin(), utf16.end()};
}

}  // namespace velmoor::tools
