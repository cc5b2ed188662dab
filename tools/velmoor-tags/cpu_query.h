// A query answered on the processor: every file opened and its header
// checked, its records read once in large chunks (masks and ids together)
// and scored on several threads, then each file checked to be unchanged
// and still the one its name names. Nothing of a file that changed meanwhile
// reaches the answer.
#pragma once

#include <string>
#include <vector>

#include "gpu/tags/tag_hits.h"

namespace velmoor::tools {

// The best k hits of all `names`, numbered by position in `names`, in the
// order of tag_hits.h. On failure sets `error` to one line (without the
// program's name) and returns false.
bool QueryOnCpu(const std::vector<std::string>& names, uint64_t query, uint32_t k, unsigned threads, std::vector<TagHit>& hits,
                std::string& error);

}  // namespace velmoor::tools
