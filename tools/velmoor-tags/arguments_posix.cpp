/*
 * Copies the argument bytes unchanged, the program's name at index 0 included.
 */
#include "tools/velmoor-tags/arguments.h"

namespace velmoor::tools {

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace velmoor::tools
