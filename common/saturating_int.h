// Coordinates formed from caller values (origin plus a product, left plus an
// extent) may leave the 32-bit range; they are formed in 64 bits and pinned
// to the range instead of overflowing.
#pragma once

#include <cstdint>
#include <limits>

namespace velmoor {

constexpr int32_t SaturateToInt32(int64_t value) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value < kMin ? kMin : (value > kMax ? kMax : value));
}

// a + b without signed overflow.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) { return SaturateToInt32(int64_t{a} + int64_t{b}); }

// origin + step * stepSize, the coordinate of grid line `step`.
constexpr int32_t SaturatingOffset(int32_t origin, int32_t step, int32_t stepSize) {
  return SaturateToInt32(int64_t{origin} + int64_t{step} * int64_t{stepSize});
}

}  // namespace velmoor
