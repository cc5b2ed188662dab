// The plain processor scan a tag search is measured against: one thread, the
// index mapped read-only and populated up front, each mask read from the
// mapping, one population count per record, and the best k kept by linear
// insertion (first position whose score is lower; ties keep index order).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmoor {

struct ScoredRecord {
  uint32_t index;
  uint32_t score;
};

// Fills `best` with the top k records of the index file at `path` for
// `query`; false when the file cannot be mapped or is not a tag index.
bool PlainTagScan(const std::string& path, uint64_t query, uint32_t k, std::vector<ScoredRecord>& best);

}  // namespace velmoor
