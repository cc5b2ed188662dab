// Counts the calling thread's calls of the replaced global operator new in
// this test binary. The library code under test must be linked into the
// binary (its OBJECT library), since a DLL keeps its own operator new.
#pragma once

#include <cstddef>

namespace velmoor::test {

// Allocations made so far on the calling thread.
size_t AllocationCount();

// Allocations the calling thread made while it is alive.
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()) {}
  size_t Count() const { return AllocationCount() - start_; }

 private:
  size_t start_;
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
