// What the platform says about the processor's caches.
#pragma once

#include <cstddef>

namespace velmoor {

// Bytes of the largest (last-level) cache of the processor this process
// runs on, as the platform reports it; 0 when it does not say.
size_t ReportedLastLevelCacheBytes() noexcept;

}  // namespace velmoor
