// WebAssembly hosts say nothing about the processor's caches: fills choose
// their stores by the assumed size (word_fill.cpp).
#include "common/cache_size.h"

namespace velmoor {

size_t ReportedLastLevelCacheBytes() noexcept { return 0; }

}  // namespace velmoor
