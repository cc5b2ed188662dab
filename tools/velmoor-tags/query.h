// `velmoor-tags query [--engine cpu|gpu] [--threads N] [--budget B] FILE... TAGS K`:
// the K records of all FILEs sharing most TAGS, best first; ties go to the
// earlier file, then the lower index.
#pragma once

#include <string>
#include <vector>

#include "tools/velmoor-tags/tool.h"

namespace velmoor::tools {

// `args` are the words after "query". Returns the exit status as RunTool does.
int Query(const std::vector<std::string>& args, const ToolContext& io);

}  // namespace velmoor::tools
