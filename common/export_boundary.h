// No exception may leave an export: every export body runs inside
// GuardExport, which maps anything thrown to the export's documented code.
#pragma once

#include <utility>

namespace velmoor {

template <typename Fn>
auto GuardExport(decltype(std::declval<Fn>()()) onError, Fn&& body) noexcept -> decltype(body()) {
  try {
    return std::forward<Fn>(body)();
  } catch (...) {
    return onError;
  }
}

}  // namespace velmoor
