// Counts the calling thread's calls of malloc, calloc and realloc in this
// process, the C library's own allocator doing the work. The process's
// definitions take the place of the C library's for every shared library
// too, so what Xlib allocates for the library is counted as well. Not built
// with the sanitizers, whose runtime replaces these functions itself.
#include <cstddef>

#include "tests/support/allocation_counter.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);
}

namespace {
thread_local size_t t_mallocs = 0;
thread_local size_t t_frees = 0;
}  // namespace

namespace velmoor::test {
bool MallocCounted() { return true; }
size_t MallocCount() { return t_mallocs; }
size_t FreeCount() { return t_frees; }
}  // namespace velmoor::test

extern "C" {
void* malloc(size_t size) {
  ++t_mallocs;
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  ++t_mallocs;
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  ++t_mallocs;
  return __libc_realloc(p, size);
}
void free(void* p) {
  if (p != nullptr) ++t_frees;
  __libc_free(p);
}
}
