// A fixed-size array for a call's working data whose allocation failure is
// a result, not an exception: the tag search sizes these from files and
// caller arguments, so running out of memory is an expected outcome.
//
// Large arrays come from the system's zeroed pages (working_memory.h): a
// zero-filled one costs no pass of its own, and filling one faults in large
// pages. Small ones use the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "gpu/tags/working_memory.h"

namespace velmoor {

// From this size on an array is taken from the system's pages.
inline constexpr size_t kWorkingPagesFrom = size_t{1} << 20;

template <typename T>
class WorkingArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>, "elements are neither constructed nor destroyed");
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the heap's own alignment serves");

 public:
  WorkingArray() = default;
  WorkingArray(const WorkingArray&) = delete;
  WorkingArray& operator=(const WorkingArray&) = delete;
  ~WorkingArray() { Release(); }

  // Replaces the contents with `size` elements, zero-filled when asked.
  // Returns false, leaving the array empty, when memory runs out.
  bool Allocate(size_t size, bool zeroFill) {
    Release();
    if (size == 0) return true;
    if (size > SIZE_MAX / sizeof(T)) return false;
    const size_t bytes = size * sizeof(T);
    if (bytes >= kWorkingPagesFrom) {
      data_ = static_cast<T*>(AllocateZeroedPages(bytes));
      fromPages_ = true;
    } else {
      data_ = static_cast<T*>(::operator new(bytes, std::nothrow));
      if (data_ != nullptr && zeroFill) std::memset(data_, 0, bytes);
    }
    if (data_ == nullptr) return false;
    size_ = size;
    return true;
  }

  T* data() { return data_; }
  const T* data() const { return data_; }
  size_t size() const { return size_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }

 private:
  void Release() noexcept {
    if (data_ != nullptr) {
      if (fromPages_)
        FreeZeroedPages(data_, size_ * sizeof(T));
      else
        ::operator delete(data_);
    }
    data_ = nullptr;
    size_ = 0;
    fromPages_ = false;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  bool fromPages_ = false;
};

}  // namespace velmoor
