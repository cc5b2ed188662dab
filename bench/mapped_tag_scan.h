// The hand-written processor scan tag search is measured against: each index
// file mapped read-only (populated up front, or faulted in as it is read),
// each mask read from the mapping and scored with one population count, the
// best k kept by linear insertion (the first position whose score is lower,
// so ties keep index order; a full list's last entry is checked first). With
// several threads each takes a contiguous range of records of one file, or
// whole files of many, and keeps its own best k; the lists are merged. It
// guards against no file shrinking under it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmoor {

struct ScoredRecord {
  uint32_t file = 0;
  uint32_t index = 0;
  uint32_t score = 0;
};

enum class Populate { kUpFront, kOnFault };

// Fills `best` with the top k records of the index file at `path` for
// `query`, best first, scanned on `threads` threads (1: on the calling
// thread alone); false when the file cannot be mapped or is not a tag index.
bool MappedTagScan(const std::string& path, uint64_t query, uint32_t k, unsigned threads, std::vector<ScoredRecord>& best,
                   Populate populate = Populate::kUpFront);

// The same over several files, best first by score, then file, then index;
// each thread maps, scans and unmaps whole files in turn.
bool MappedTagScanFiles(const std::vector<std::string>& paths, uint64_t query, uint32_t k, unsigned threads,
                        std::vector<ScoredRecord>& best, Populate populate = Populate::kOnFault);

}  // namespace velmoor
