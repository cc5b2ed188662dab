// The records of a query's hits, read back from the file the search read
// so that their ids can be printed: only those records, not the whole file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gpu/tags/read_only_file.h"
#include "gpu/tags/tag_hits.h"
#include "tools/velmoor-tags/record_text.h"

namespace velmoor::tools {

struct ShownHit {
  TagHit hit;
  RecordId id{};
};

// Reads the record of each of `hits` (all of one file of `records` records)
// from `file` and appends the hit with its id to `out`. False when a record
// is not there or its mask does not give the hit's score for `query`: the
// search read another version of the file. Throws only std::bad_alloc.
bool ReadHitRecords(ByteSource& file, uint64_t records, uint64_t query, std::span<const TagHit> hits, std::vector<ShownHit>& out);

// Sorts `hits` best first (tag_hits.h) and keeps the first k.
void KeepBestShownHits(std::vector<ShownHit>& hits, uint32_t k);

}  // namespace velmoor::tools
