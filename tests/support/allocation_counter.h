// Counts the calling thread's calls of the replaced global operator new in
// this test binary. The library code under test must be linked into the
// binary (its OBJECT library), since a DLL keeps its own operator new.
#pragma once

#include <cstddef>

namespace velmoor::test {

// Allocations made so far on the calling thread.
size_t AllocationCount();

// Where MallocCounted(), the calling thread's calls of malloc, calloc and
// realloc so far, from any code in the process (operator new's among them),
// and its calls of free with a block.
bool MallocCounted();
size_t MallocCount();
size_t FreeCount();

// Allocations the calling thread made while it is alive.
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()), mallocStart_(test::MallocCount()), freeStart_(test::FreeCount()) {}
  size_t Count() const { return AllocationCount() - start_; }
  size_t MallocCount() const { return test::MallocCount() - mallocStart_; }
  size_t FreeCount() const { return test::FreeCount() - freeStart_; }

 private:
  size_t start_;
  size_t mallocStart_;
  size_t freeStart_;
};

// While it is alive every operator new of this binary on the calling thread fails: the throwing
// forms throw std::bad_alloc, the nothrow forms return null. Keep it around
// the one call under test; the test framework allocates too.
class AllocationFailureScope {
 public:
  AllocationFailureScope();
  ~AllocationFailureScope();
  AllocationFailureScope(const AllocationFailureScope&) = delete;
  AllocationFailureScope& operator=(const AllocationFailureScope&) = delete;
};

}  // namespace velmoor::test
