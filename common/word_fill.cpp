#include "common/word_fill.h"

#include <algorithm>

#include "common/cache_size.h"

namespace velmoor {

namespace {

// Where the platform does not report its caches: a common last-level cache
// size, and the size from which fills were always streamed before the cache
// was asked. Streaming a fill that would have fitted costs more (about twice
// the time) than caching one that does not (about 1.3 times), so the guess
// leans large.
constexpr size_t kAssumedLastLevelCacheBytes = size_t{16} << 20;

size_t ChooseStreamedFillWords() noexcept {
  const size_t reported = ReportedLastLevelCacheBytes();
  const size_t bytes = reported != 0 ? reported : kAssumedLastLevelCacheBytes;
  return std::max(bytes / sizeof(uint32_t), kNeverStreamedBelowWords);
}

}  // namespace

size_t StreamedFillWords() {
  static const size_t words = ChooseStreamedFillWords();
  return words;
}

void FillLongWords(uint32_t* first, size_t count, uint32_t value) { FillWordsWith(StoresForFill(count), first, count, value); }

}  // namespace velmoor
