#include <cstring>

#include "gpu/tags/file_name_bytes.h"
#include "tools/velmoor-tags/display_text.h"
#include "tools/velmoor-tags/file_names.h"

namespace velmoor::tools {

// The native format of a POSIX path is its bytes: no conversion at all.
std::filesystem::path NativePath(const std::string& name) { return std::filesystem::path(name); }

std::basic_string<VelmoorChar16> ExportPath(const std::string& name) { return FileNameUtf16Of(name); }

std::string SystemErrorText(int code) { return ErrorSentence(std::strerror(code)); }

}  // namespace velmoor::tools
