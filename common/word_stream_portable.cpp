// Processors without a streaming-store path here fill through the caches.
#include "common/word_fill.h"

namespace velmoor {

void StreamWords(uint32_t* first, size_t count, uint32_t value) { FillWordsCached(first, count, value); }

}  // namespace velmoor
