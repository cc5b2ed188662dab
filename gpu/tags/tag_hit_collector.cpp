#include "gpu/tags/tag_hit_collector.h"

namespace velmoor {

void TagHitCollector::Offer(const TagHit& hit) {
  byScore_[hit.score].push_back(hit);
  ++above_;
  while (above_ >= k_) {
    // k or more score above floor_, so floor_ + 1 is reached: what scores
    // floor_ now can never make the list, and what scores floor_ + 1 is no
    // longer above it.
    std::vector<TagHit>().swap(byScore_[floor_]);
    ++floor_;
    above_ -= byScore_[floor_].size();
  }
}

void TagHitCollector::MoveTo(std::vector<TagHit>& out) {
  for (uint32_t s = kMaxTagScore; s >= floor_ && s > 0; --s) {
    out.insert(out.end(), byScore_[s].begin(), byScore_[s].end());
    std::vector<TagHit>().swap(byScore_[s]);
  }
}

}  // namespace velmoor
