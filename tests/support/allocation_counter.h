// Counts calls of the replaced global operator new in this test binary. The
// library code under test must be linked into the binary (its OBJECT
// library), since a DLL keeps its own operator new.
#pragma once

#include <cstddef>

namespace velmoor::test {

size_t AllocationCount();

// Allocations made while it is alive.
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()) {}
  size_t Count() const { return AllocationCount() - start_; }

 private:
  size_t start_;
};

// While alive, every allocation of at least `bytes` fails as if memory had
// run out (std::bad_alloc, or null from the nothrow forms). Not nestable.
class AllocationFailureScope {
 public:
  explicit AllocationFailureScope(size_t bytes);
  ~AllocationFailureScope();
  AllocationFailureScope(const AllocationFailureScope&) = delete;
  AllocationFailureScope& operator=(const AllocationFailureScope&) = delete;
};

}  // namespace velmoor::test
