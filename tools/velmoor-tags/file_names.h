// File names as velmoor-tags holds them (arguments.h): on POSIX the bytes
// of the name, which need not be UTF-8; on Windows the UTF-16 name as
// WTF-8 (wtf8.h), lone surrogates included. These turn one into what the
// standard library, the system and the exports take, without loss
// (file_names_<platform>.cpp).
#pragma once

#include <filesystem>
#include <string>

#include "velmoor/types.h"

namespace velmoor::tools {

std::filesystem::path NativePath(const std::string& name);

// NUL-terminated UTF-16, as the exports take a path (on POSIX with the
// bytes that are not UTF-8 escaped: gpu/tags/file_name_bytes.h).
std::basic_string<VelmoorChar16> ExportPath(const std::string& name);

// What the system says of its error `code` (errno on POSIX, a Windows
// error code on Windows), in lower case without a closing full stop:
// "too many open files".
std::string SystemErrorText(int code);

}  // namespace velmoor::tools
