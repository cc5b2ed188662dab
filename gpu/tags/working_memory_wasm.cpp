// The WebAssembly module's memory is one linear heap that only grows: the
// large working arrays come from it like everything else, zeroed by calloc
// and aligned for any type (the heap has no pages of its own to align to).
#include <cstdlib>

#include "gpu/tags/working_memory.h"

namespace velmoor {

void* AllocateZeroedPages(size_t bytes) noexcept { return std::calloc(bytes, 1); }

void FreeZeroedPages(void* memory, size_t) noexcept { std::free(memory); }

void AdviseLargePages(void*, size_t) noexcept {}

}  // namespace velmoor
