// When a file's change time can be trusted to tell that it was written.
//
// A file system stamps a change with its clock, truncated to its own
// granularity: a second write within the same clock step as the first can
// leave the stamp as it was. A stamp that lies a step in the past, though,
// is left behind by every later change. So a reader that finds a file
// changed within the last step waits for the step to pass and looks again
// before it reads (SettleWait).
//
// A write already under way when the file was opened leaves no trace once
// its stamp was taken. A writer that keeps writing changes the file again
// soon, so a file changed shortly before a reader's last look is looked at
// again once it has been quiet for kQuietPeriod (QuietWait): only a write
// that stalls longer than that in the middle goes unseen.
//
// Times are nanoseconds of the file system's clock (on POSIX the coarse
// real-time clock, which is what local file systems stamp with).
#pragma once

#include <algorithm>
#include <cstdint>

namespace velmoor {

inline constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
inline constexpr int64_t kQuietPeriod = 50'000'000;

// A stamp further than this from the clock (a clock set back, a stamp set
// forward) is one no later change can repeat, so nothing is waited for.
inline constexpr int64_t kFarFromNow = kNanosecondsPerSecond;

// The granularity a stamp shows: whole seconds (some file systems stamp in
// steps of two) when it has no fraction, else the largest power of ten its
// fraction is a multiple of. Over-estimating it costs only a longer wait.
inline int64_t StampGranularity(int64_t stamp) {
  int64_t fraction = stamp % kNanosecondsPerSecond;
  if (fraction < 0) fraction += kNanosecondsPerSecond;
  if (fraction == 0) return 2 * kNanosecondsPerSecond;
  int64_t step = 1;
  while (fraction % (step * 10) == 0) step *= 10;
  return step;
}

// Nanoseconds to wait, from `now`, until any later change is sure to move
// `stamp`: until the clock is one granule and one of its own ticks past it.
inline int64_t SettleWait(int64_t stamp, int64_t now, int64_t clockTick) {
  if (stamp - now > kFarFromNow) return 0;
  return std::max<int64_t>(0, stamp + StampGranularity(stamp) + clockTick - now);
}

// Nanoseconds to wait, from `now`, before a last look at a file stamped
// `stamp`: until it has been quiet for kQuietPeriod and its stamp settled;
// 0 when it changed long enough ago.
inline int64_t QuietWait(int64_t stamp, int64_t now, int64_t clockTick) {
  if (stamp - now > kFarFromNow) return 0;
  return std::max({int64_t{0}, stamp + kQuietPeriod - now, SettleWait(stamp, now, clockTick)});
}

}  // namespace velmoor
