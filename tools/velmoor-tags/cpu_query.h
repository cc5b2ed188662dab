// A query answered on the processor by VelmoorGpu_SearchTagFiles over all
// the files at once, then the ids of its hits read back from the files,
// each checked to be the very version the search read.
#pragma once

#include <string>
#include <vector>

#include "tools/velmoor-tags/hit_records.h"
#include "tools/velmoor-tags/tool.h"

namespace velmoor::tools {

// The best k hits of all `names`, numbered by position in `names`, in the
// order of tag_hits.h, on `threads` threads (0: one per core). On failure
// sets `error` to one line (without the program's name) and returns false.
bool QueryOnCpu(const std::vector<std::string>& names, uint64_t query, uint32_t k, unsigned threads, TagFilesSearch search,
                std::vector<ShownHit>& hits, std::string& error);

}  // namespace velmoor::tools
