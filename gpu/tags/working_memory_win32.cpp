#include <windows.h>

#include "gpu/tags/working_memory.h"

namespace velmoor {

// Reserved and committed in one call; committed pages read as zero.
void* AllocateZeroedPages(size_t bytes) noexcept { return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

void FreeZeroedPages(void* memory, size_t) noexcept { VirtualFree(memory, 0, MEM_RELEASE); }

// Large pages on Windows need a privilege and an allocation of their own;
// there is no hint to give on memory already mapped.
void AdviseLargePages(void*, size_t) noexcept {}

}  // namespace velmoor
