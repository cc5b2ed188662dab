// The command line as UTF-8 strings on every platform, so file names with
// any characters reach the tool intact (arguments_<platform>.cpp).
#pragma once

#include <string>
#include <vector>

namespace velmoor::tools {

std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace velmoor::tools
