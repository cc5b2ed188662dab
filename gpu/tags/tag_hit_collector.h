// The best k hits of a stream of records that arrive in increasing (file,
// index) order, kept in O(k) memory without sorting as they come. Once k
// kept records score `floor` or more, no later record scoring `floor` or
// less can make the list (k earlier ones beat it), so those are refused by
// one comparison in the caller's loop and the kept ones below `floor` are
// dropped.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gpu/tags/tag_hits.h"
#include "gpu/tags/top_k.h"

namespace velmoor {

class TagHitCollector {
 public:
  explicit TagHitCollector(uint32_t k) : k_(k) {}

  // Records scoring this or less are not wanted (0 at first: a record that
  // shares no tag never is).
  uint32_t Floor() const { return floor_; }

  // Takes a hit scoring more than Floor(), later in (file, index) order than
  // every hit offered before. Throws std::bad_alloc.
  void Offer(const TagHit& hit);

  // Appends what is kept (a superset of the best k offered) to `out`.
  void MoveTo(std::vector<TagHit>& out);

 private:
  uint32_t k_;
  uint32_t floor_ = 0;
  uint64_t above_ = 0;  // kept hits scoring more than floor_
  std::array<std::vector<TagHit>, kMaxTagScore + 1> byScore_;
};

}  // namespace velmoor
