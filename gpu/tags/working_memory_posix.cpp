#include <sys/mman.h>

#include "gpu/tags/working_memory.h"

namespace velmoor {

void* AllocateZeroedPages(size_t bytes) noexcept {
  void* const memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  // Only a request: where transparent huge pages are off this changes nothing.
  madvise(memory, bytes, MADV_HUGEPAGE);
  return memory;
}

void FreeZeroedPages(void* memory, size_t bytes) noexcept { munmap(memory, bytes); }

}  // namespace velmoor
