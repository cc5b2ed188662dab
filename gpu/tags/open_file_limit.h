// How many tag files a search may hold open at once, from what the system
// still lets this process open (the limit is never raised: a search that
// needs more only opens them later, as others are closed).
#pragma once

#include <cstdint>

namespace velmoor {

// Never more than this many at once, whatever the system allows.
inline constexpr uint32_t kMaxOpenTagFiles = 4096;

// At least 1: where no descriptor is free, opening the one file fails with
// the system's "too many open files".
uint32_t OpenFileAllowance();

}  // namespace velmoor
