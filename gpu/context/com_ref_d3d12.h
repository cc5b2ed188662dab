// One counted reference on a COM interface, released exactly once: when the
// holder is reset, refilled through Put(), or destroyed.
#pragma once

#include <utility>

namespace velmoor {

template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ComRef(ComRef&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComRef& operator=(ComRef&& other) noexcept {
    if (this != &other) {
      Reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }
  ~ComRef() { Reset(); }

  T* Get() const noexcept { return pointer_; }
  T* operator->() const noexcept { return pointer_; }
  explicit operator bool() const noexcept { return pointer_ != nullptr; }

  // Releases the held reference, if any, and leaves the holder empty.
  void Reset() noexcept {
    if (T* old = std::exchange(pointer_, nullptr)) old->Release();
  }

  // Releases the held reference and hands out the slot for a call that
  // stores a new one: IID_PPV_ARGS(ref.Put()) or &-style out parameters.
  T** Put() noexcept {
    Reset();
    return &pointer_;
  }

  // Takes a reference of its own on `pointer` (which may be null).
  void Share(T* pointer) noexcept {
    if (pointer != nullptr) pointer->AddRef();
    Reset();
    pointer_ = pointer;
  }

 private:
  T* pointer_ = nullptr;
};

}  // namespace velmoor
