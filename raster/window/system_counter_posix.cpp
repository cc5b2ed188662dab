/*
 * Folds the clock's seconds and nanoseconds into one 64-bit count.
 */
#include <time.h>

#include "raster/window/system_counter.h"

namespace velmoor {
namespace {
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
}  // namespace

int64_t ReadSystemCounter() noexcept {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Widened before multiplying, so a 32-bit time_t cannot overflow; 2 s and 5 ns give 2000000005.
  return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

int64_t SystemCounterFrequency() noexcept { return kNanosecondsPerSecond; }

}  // namespace velmoor
