// The high-resolution counter that the frame loop and paced presentation
// read: raw ticks and their rate, from the system (counter_win32.cpp,
// counter_posix.cpp) unless a test has put a clock of its own in its place.
#pragma once

#include <cstdint>

namespace velmoor {

int64_t ReadCounter() noexcept;
int64_t CounterFrequency() noexcept;

// A clock for tests that link the library objects, so pacing can be driven
// tick by tick; null puts the system's counter back.
struct CounterSource {
  int64_t (*read)() noexcept;
  int64_t frequency;
};
void SetCounterSource(const CounterSource* source) noexcept;

}  // namespace velmoor
