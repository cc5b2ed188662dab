#include "tests/support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
// Per thread: a test measures what its own calls allocate, and the worker
// threads of a GPU driver (which may use this operator new too) neither
// count nor fail.
thread_local size_t t_allocations = 0;
thread_local bool t_failing = false;

void* CountedAllocate(size_t size) {
  ++t_allocations;
  if (t_failing) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace velmoor::test {
size_t AllocationCount() { return t_allocations; }
AllocationFailureScope::AllocationFailureScope() { t_failing = true; }
AllocationFailureScope::~AllocationFailureScope() { t_failing = false; }
}  // namespace velmoor::test

void* operator new(size_t size) { return CountedAllocate(size); }
void* operator new[](size_t size) { return CountedAllocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
