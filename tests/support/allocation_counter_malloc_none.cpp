// Where the C library's allocator cannot be counted (Windows, the sanitizer
// builds): only operator new is.
#include "tests/support/allocation_counter.h"

namespace velmoor::test {
bool MallocCounted() { return false; }
size_t MallocCount() { return 0; }
size_t FreeCount() { return 0; }
}  // namespace velmoor::test
