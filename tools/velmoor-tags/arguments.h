// The command line as file_names.h holds names: the bytes as given on
// POSIX, the UTF-16 arguments as WTF-8 on Windows, so that every file name
// reaches the tool intact (arguments_<platform>.cpp).
#pragma once

#include <string>
#include <vector>

namespace velmoor::tools {

std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace velmoor::tools
