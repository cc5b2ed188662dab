// Selects a GDI object into a device context for one scope and selects the
// object it replaced back at the end. A null object (one the caches could not
// create) selects nothing, so the device context keeps what it holds.
#pragma once

#include <windows.h>

namespace velmoor {

class ScopedSelection {
 public:
  ScopedSelection(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
  ~ScopedSelection() {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
  }
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace velmoor
