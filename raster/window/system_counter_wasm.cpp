// The browser's monotonic clock (performance.now(), in milliseconds with a
// fraction), read through the module's import and counted in nanoseconds.
#include <cmath>

#include "raster/window/system_counter.h"

extern "C" double velmoor_clock_milliseconds(void);

namespace velmoor {
namespace {
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr double kNanosecondsPerMillisecond = 1e6;
}  // namespace

int64_t ReadSystemCounter() noexcept {
  // The clock starts near 0 when the page (or Node) starts; 1 is added so
  // that no reading is 0, which the pacing gates take for "never".
  return static_cast<int64_t>(std::floor(velmoor_clock_milliseconds() * kNanosecondsPerMillisecond)) + 1;
}

int64_t SystemCounterFrequency() noexcept { return kNanosecondsPerSecond; }

}  // namespace velmoor
