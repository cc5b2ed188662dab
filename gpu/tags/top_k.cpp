#include "gpu/tags/top_k.h"

#include <algorithm>
#include <cstddef>

#include "common/result.h"

namespace velmoor {

uint32_t SelectTopTags(std::span<const uint32_t> scores, uint32_t k, WorkingArray<uint32_t>& best) {
  best.Allocate(0, false);
  if (scores.size() > UINT32_MAX) return kInvalidArgument;

  size_t perScore[kMaxTagScore + 1] = {};
  for (const uint32_t s : scores) {
    if (s > kMaxTagScore) return kGpuFailure;
    ++perScore[s];
  }

  // From the top score down, how many records of each score make the list
  // and where the first of them goes.
  size_t wanted[kMaxTagScore + 1] = {};
  size_t next[kMaxTagScore + 1] = {};
  size_t total = 0;
  for (uint32_t s = kMaxTagScore; s > 0; --s) {
    wanted[s] = std::min<size_t>(perScore[s], k - total);
    next[s] = total;
    total += wanted[s];
  }
  if (!best.Allocate(total, false)) return kGpuFailure;

  // Records are visited in index order, so each score's run comes out
  // ascending and, where a score is cut, its earliest records are the ones kept.
  size_t placed = 0;
  for (size_t i = 0; placed < total; ++i) {
    const uint32_t s = scores[i];
    if (wanted[s] == 0) continue;  // score 0 always has wanted 0
    --wanted[s];
    best[next[s]++] = static_cast<uint32_t>(i);
    ++placed;
  }
  return kOk;
}

}  // namespace velmoor
