// velmoor-tags: writes tag index files from text, prints them, and runs a
// top-K query. The text form is described in record_text.h and printed by
// `velmoor-tags help`.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "velmoor/gpu.h"

namespace velmoor::tools {

// The signature of VelmoorGpu_TopTags.
using TopTagsSearch = uint32_t (*)(const VelmoorChar16* path, uint64_t query, uint32_t k, uint32_t* outIndices, uint32_t* outScores,
                                   uint32_t* outCount, uint64_t memoryBudget);
// The signature of VelmoorGpu_SearchTagFiles.
using TagFilesSearch = uint32_t (*)(const VelmoorChar16* const* paths, uint32_t fileCount, uint64_t query, uint32_t k, uint32_t threads,
                                    VelmoorTagHit* hits, uint32_t* hitCount, uint32_t* failedFile);

struct ToolContext {
  std::FILE* out;
  std::FILE* err;
  TopTagsSearch topTags;          // VelmoorGpu_TopTags, as the program passes it (--engine gpu)
  TagFilesSearch searchTagFiles;  // VelmoorGpu_SearchTagFiles (--engine cpu)
};

// Runs one command line (args[0] is the program); returns the exit status:
// 0 done, 1 the command failed, 2 the command line is wrong.
int RunTool(const std::vector<std::string>& args, const ToolContext& context);

}  // namespace velmoor::tools
