// How many tag files a query may hold open at once, from what the system
// lets this process open (it is never raised: a query that needs more only
// opens them later, as others are closed).
#pragma once

#include <cstdint>

namespace velmoor {

// At least 1.
uint32_t OpenFileAllowance();

}  // namespace velmoor
