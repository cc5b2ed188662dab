// A fixed-size array for a call's working data whose allocation failure is
// a result, not an exception: the tag search sizes these from files and
// caller arguments, so running out of memory is an expected outcome.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace velmoor {

template <typename T>
class WorkingArray {
 public:
  // Replaces the contents with `size` elements, zero-filled when asked.
  // Returns false, leaving the array empty, when memory runs out.
  bool Allocate(size_t size, bool zeroFill) {
    data_.reset();
    size_ = 0;
    if (size == 0) return true;
    if (size > SIZE_MAX / sizeof(T)) return false;
    data_.reset(zeroFill ? new (std::nothrow) T[size]() : new (std::nothrow) T[size]);
    if (!data_) return false;
    size_ = size;
    return true;
  }

  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  size_t size() const { return size_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }

 private:
  std::unique_ptr<T[]> data_;
  size_t size_ = 0;
};

}  // namespace velmoor
