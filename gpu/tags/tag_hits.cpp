/*
 * Cuts a hit list to its best k, then orders it.
 */
#include "gpu/tags/tag_hits.h"

#include <algorithm>

namespace velmoor {

void KeepBestTagHits(std::vector<TagHit>& hits, uint32_t k) {
  if (hits.size() > k) {
    // Linear on average, and leaves only k hits to sort.
    std::nth_element(hits.begin(), hits.begin() + k, hits.end(), BetterTagHit);
    hits.resize(k);
  }
  std::sort(hits.begin(), hits.end(), BetterTagHit);
}

}  // namespace velmoor
