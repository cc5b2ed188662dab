// The integer square root the CPU drawing of discs takes per row.
#pragma once

#include <cmath>
#include <cstdint>

namespace velmoor {

// floor(sqrt(value)) for 0 <= value < 2^62, exact: the double's root is
// corrected by at most a step either way.
inline int64_t FloorSqrt(int64_t value) {
  auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(value)));
  while (root * root > value) --root;
  while ((root + 1) * (root + 1) <= value) ++root;
  return root;
}

}  // namespace velmoor
