#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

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

void AdviseLargePages(void* memory, size_t bytes) noexcept {
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0 || memory == nullptr) return;
  const auto mask = static_cast<uintptr_t>(page) - 1;
  const uintptr_t first = (reinterpret_cast<uintptr_t>(memory) + mask) & ~mask;
  const uintptr_t end = (reinterpret_cast<uintptr_t>(memory) + bytes) & ~mask;
  // The range may be part of a larger mapping of the driver's; advice on
  // it changes no contents, and a refusal (EINVAL, or no such advice) is ignored.
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace velmoor
