#include "gpu/tags/top_k.h"

#include <algorithm>
#include <cstddef>

#include "common/result.h"

namespace velmoor {
namespace {

// Counters per lane, so that runs of equal scores (the usual case: scores
// cluster around a few values) do not each wait on the one before.
constexpr size_t kCountLanes = 4;
// Each lane counts every 7-bit value; one above 64 is a fault found after the pass.
constexpr size_t kCountSlots = 128;

// Scores are checked for candidates this many at a time: the check of a block
// is branch-free, and most blocks hold none once the list is cut.
constexpr size_t kPlaceBlock = 64;

// Counts the records of each score into perScore; false when a score exceeds 64.
bool CountScores(std::span<const uint32_t> scores, size_t (&perScore)[kMaxTagScore + 1]) {
  size_t lanes[kCountLanes][kCountSlots] = {};
  uint32_t seen = 0;
  const size_t n = scores.size();
  size_t i = 0;
  for (; i + kCountLanes <= n; i += kCountLanes) {
    for (size_t lane = 0; lane < kCountLanes; ++lane) {
      const uint32_t s = scores[i + lane];
      seen |= s;
      ++lanes[lane][s % kCountSlots];
    }
  }
  for (; i < n; ++i) {
    seen |= scores[i];
    ++lanes[0][scores[i] % kCountSlots];
  }
  if (seen >= kCountSlots) return false;
  for (size_t s = 0; s < kCountSlots; ++s) {
    size_t total = 0;
    for (size_t lane = 0; lane < kCountLanes; ++lane) total += lanes[lane][s];
    if (s > kMaxTagScore) {
      if (total != 0) return false;
    } else {
      perScore[s] = total;
    }
  }
  return true;
}

}  // namespace

uint32_t SelectTopTags(std::span<const uint32_t> scores, uint32_t k, WorkingArray<uint32_t>& best) {
  best.Allocate(0, false);
  if (scores.size() > UINT32_MAX) return kInvalidArgument;

  size_t perScore[kMaxTagScore + 1] = {};
  if (!CountScores(scores, perScore)) return kGpuFailure;

  // From the top score down, how many records of each score make the list
  // and where the first of them goes; every record of a score above the
  // lowest one taken (the cut) makes it.
  size_t wanted[kMaxTagScore + 1] = {};
  size_t next[kMaxTagScore + 1] = {};
  size_t total = 0;
  uint32_t cut = kMaxTagScore;
  for (uint32_t s = kMaxTagScore; s > 0; --s) {
    wanted[s] = std::min<size_t>(perScore[s], k - total);
    next[s] = total;
    total += wanted[s];
    if (wanted[s] != 0) cut = s;
  }
  if (!best.Allocate(total, false)) return kGpuFailure;

  // Records are visited in index order, so each score's run comes out
  // ascending and, where a score is cut, its earliest records are the ones kept.
  size_t placed = 0;
  for (size_t from = 0; placed < total; from += kPlaceBlock) {
    const size_t to = std::min(from + kPlaceBlock, scores.size());
    bool any = false;
    for (size_t i = from; i < to; ++i) any |= scores[i] >= cut;
    if (!any) continue;
    for (size_t i = from; i < to && placed < total; ++i) {
      const uint32_t s = scores[i];
      if (s < cut || wanted[s] == 0) continue;  // score 0 is below every cut
      --wanted[s];
      best[next[s]++] = static_cast<uint32_t>(i);
      ++placed;
    }
  }
  return kOk;
}

}  // namespace velmoor
