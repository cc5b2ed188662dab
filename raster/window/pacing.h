// The two gates of paced presentation: at most 240 copies and at most 1000
// timed message drains per second, measured in performance-counter ticks.
#pragma once

#include <cstdint>

namespace velmoor {

constexpr int64_t CopyInterval(int64_t counterFrequency) { return counterFrequency / 240; }
constexpr int64_t DrainInterval(int64_t counterFrequency) { return counterFrequency / 1000; }

// True when the gate holds the action back: one happened at `last` (0 means
// never) and less than `interval` ticks have passed since. A frequency of 0
// (no window since the last reset) never holds anything back.
constexpr bool PacingGateHolds(int64_t now, int64_t last, int64_t counterFrequency, int64_t interval) {
  if (last == 0 || counterFrequency <= 0) return false;
  // Counter readings never come near the ends of the range; the difference is
  // taken modulo 2^64 only so that no pair of values is undefined.
  const auto elapsed = static_cast<int64_t>(static_cast<uint64_t>(now) - static_cast<uint64_t>(last));
  return elapsed < interval;
}

}  // namespace velmoor
