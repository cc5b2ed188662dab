#include <windows.h>

#include "raster/window/system_counter.h"

namespace velmoor {

// The success flags are ignored: the calls cannot fail on any supported system.
int64_t ReadSystemCounter() noexcept {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

int64_t SystemCounterFrequency() noexcept {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

}  // namespace velmoor
