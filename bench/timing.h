// Wall-clock seconds for the plain timing programs.
#pragma once

#include <chrono>

namespace velmoor::bench {

inline double Seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

}  // namespace velmoor::bench
