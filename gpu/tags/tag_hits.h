// Records found by a search over one or more tag index files, and the order
// that picks the best of them: higher score first, then lower file number,
// then lower record index. Over one file that is the order the top-K list
// of top_k.h ends in; over several it is that list built over the files
// one after another.
#pragma once

#include <cstdint>
#include <vector>

namespace velmoor {

struct TagHit {
  uint32_t score = 0;
  uint32_t file = 0;  // position of the file in the search's list
  uint32_t index = 0;
};

inline bool BetterTagHit(const TagHit& a, const TagHit& b) {
  if (a.score != b.score) return a.score > b.score;
  if (a.file != b.file) return a.file < b.file;
  return a.index < b.index;
}

// Sorts `hits` into that order and keeps the first k. Any set of hits that
// holds each part's own best k (by the same order) gives the best k of all.
void KeepBestTagHits(std::vector<TagHit>& hits, uint32_t k);

}  // namespace velmoor
