// velmoor-tags: writes tag index files from text, prints them, and runs a
// top-K query. The text form is described in record_text.h and printed by
// `velmoor-tags help`.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "velmoor/types.h"

namespace velmoor::tools {

// The signature of VelmoorGpu_TopTags.
using TopTagsSearch = uint32_t (*)(const VelmoorChar16* path, uint64_t query, uint32_t k, uint32_t* outIndices, uint32_t* outScores,
                                   uint32_t* outCount, uint64_t memoryBudget);

struct ToolContext {
  std::FILE* out;
  std::FILE* err;
  TopTagsSearch topTags;  // VelmoorGpu_TopTags, as the program passes it
};

// Runs one command line (args[0] is the program); returns the exit status:
// 0 done, 1 the command failed, 2 the command line is wrong.
int RunTool(const std::vector<std::string>& args, const ToolContext& context);

}  // namespace velmoor::tools
