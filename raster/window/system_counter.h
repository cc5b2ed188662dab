// The system's monotonic high-resolution counter: QueryPerformanceCounter on
// Windows, CLOCK_MONOTONIC in nanoseconds on POSIX systems.
#pragma once

#include <cstdint>

namespace velmoor {

int64_t ReadSystemCounter() noexcept;
int64_t SystemCounterFrequency() noexcept;

}  // namespace velmoor
