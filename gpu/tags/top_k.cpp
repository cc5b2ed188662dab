#include "gpu/tags/top_k.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "common/result.h"
#include "gpu/tags/run_on_threads.h"

namespace velmoor {
namespace {

using ScoreCounts = size_t[kMaxTagScore + 1];

// Counters per lane, so that runs of equal scores (the usual case: scores
// cluster around a few values) do not each wait on the one before.
constexpr size_t kCountLanes = 4;
// Each lane counts every 7-bit value; one above 64 is a fault found after the pass.
constexpr size_t kCountSlots = 128;

// Scores are checked for candidates this many at a time: the check of a block
// is branch-free, and most blocks hold none once the list is cut.
constexpr size_t kPlaceBlock = 64;

// Each part of a selection on several threads holds at least this many
// scores (4 MB): below that, starting a thread costs more than it saves.
constexpr size_t kScoresPerPart = size_t{1} << 20;
constexpr size_t kMaxParts = 16;

// Counts the records of each score into perScore; false when a score exceeds 64.
bool CountScores(std::span<const uint32_t> scores, ScoreCounts& perScore) {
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

// Writes the records of `scores` (record `first` onwards) that make the list:
// of each score s, the first wanted[s] in index order, to best[next[s]] on.
// No score below `cut` is wanted.
void PlaceScores(std::span<const uint32_t> scores, size_t first, uint32_t cut, ScoreCounts& wanted, ScoreCounts& next, uint32_t* best) {
  size_t total = 0;
  for (uint32_t s = cut; s <= kMaxTagScore; ++s) total += wanted[s];
  size_t placed = 0;
  for (size_t from = 0; placed < total; from += kPlaceBlock) {
    const size_t to = std::min(from + kPlaceBlock, scores.size());
    // Signed: every score is counted and in range by now, and the baseline
    // vector instructions compare only signed 32-bit lanes.
    int32_t top = 0;
    for (size_t i = from; i < to; ++i) top = std::max(top, static_cast<int32_t>(scores[i]));
    if (top < static_cast<int32_t>(cut)) continue;
    for (size_t i = from; i < to && placed < total; ++i) {
      const uint32_t s = scores[i];
      if (s < cut || wanted[s] == 0) continue;  // score 0 is below every cut
      --wanted[s];
      best[next[s]++] = static_cast<uint32_t>(first + i);
      ++placed;
    }
  }
}

}  // namespace

uint32_t SelectTopTags(std::span<const uint32_t> scores, uint32_t k, WorkingArray<uint32_t>& best, unsigned threads) {
  best.Allocate(0, false);
  if (scores.size() > UINT32_MAX) return kInvalidArgument;

  // Contiguous parts, counted and placed each on its own: a part knows from
  // the counts of the parts before it where its records go.
  const size_t parts = std::min(PartCount(scores.size(), kScoresPerPart, threads), kMaxParts);
  ScoreCounts partCounts[kMaxParts] = {};
  std::atomic<bool> outOfRange{false};
  RunInParts(scores.size(), parts, [&](size_t p, size_t first, size_t end) {
    if (!CountScores(scores.subspan(first, end - first), partCounts[p])) outOfRange = true;
  });
  if (outOfRange.load()) return kGpuFailure;
  ScoreCounts perScore = {};
  for (size_t p = 0; p < parts; ++p)
    for (uint32_t s = 0; s <= kMaxTagScore; ++s) perScore[s] += partCounts[p][s];

  // From the top score down, how many records of each score make the list
  // and where the first of them goes; no score below the lowest one taken
  // (the cut) makes it.
  ScoreCounts wanted = {};
  ScoreCounts next = {};
  size_t total = 0;
  uint32_t cut = kMaxTagScore;
  for (uint32_t s = kMaxTagScore; s > 0; --s) {
    wanted[s] = std::min<size_t>(perScore[s], k - total);
    next[s] = total;
    total += wanted[s];
    if (wanted[s] != 0) cut = s;
  }
  if (!best.Allocate(total, false)) return kGpuFailure;
  if (total == 0) return kOk;

  // Records are visited in index order, so each score's run comes out
  // ascending and, where a score is cut, its earliest records are the ones
  // kept: the earlier parts take them first.
  ScoreCounts partWanted[kMaxParts] = {};
  ScoreCounts partNext[kMaxParts] = {};
  for (uint32_t s = cut; s <= kMaxTagScore; ++s) {
    size_t taken = 0;
    for (size_t p = 0; p < parts; ++p) {
      partWanted[p][s] = std::min(partCounts[p][s], wanted[s] - taken);
      partNext[p][s] = next[s] + taken;
      taken += partWanted[p][s];
    }
  }
  RunInParts(scores.size(), parts, [&](size_t p, size_t first, size_t end) {
    PlaceScores(scores.subspan(first, end - first), first, cut, partWanted[p], partNext[p], best.data());
  });
  return kOk;
}

}  // namespace velmoor
