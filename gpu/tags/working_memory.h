// Zero-filled memory taken straight from the operating system for the large
// working arrays of a tag search: it arrives zeroed, so nothing zeroes it a
// second time, and it is asked for in large pages where the system has them,
// so a pass over tens of megabytes takes a few hundred faults, not tens of
// thousands. Provided by each platform (working_memory_<platform>.cpp).
#pragma once

#include <cstddef>

namespace velmoor {

// At least `bytes` (> 0) of zeroed, writable memory aligned to a page, or
// null when the system has none to give.
void* AllocateZeroedPages(size_t bytes) noexcept;

// Returns memory from AllocateZeroedPages, with the size it was asked for.
void FreeZeroedPages(void* memory, size_t bytes) noexcept;

// Asks that the whole pages inside [memory, memory + bytes), memory this
// library did not allocate (a driver's mapping), be backed by large pages
// when first touched. Only a hint: where the system refuses it, or has no
// such request, nothing changes.
void AdviseLargePages(void* memory, size_t bytes) noexcept;

}  // namespace velmoor
