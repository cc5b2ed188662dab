// Where a multiple lands in a range, modulo m: the steps of a walk whose
// 32-bit products wrap around and still come near the surface, found
// without walking up to them.
#pragma once

#include <cstdint>
#include <optional>

namespace velmoor {

// The smallest x >= 0 with lo <= (a * x) mod m <= hi, for m in 1..2^32 and
// 0 <= lo <= hi < m; none when no x has it. O(log m): Euclid's steps on (a, m).
std::optional<uint64_t> FirstMultipleInRange(uint64_t a, uint64_t m, uint64_t lo, uint64_t hi);

// The smallest t >= 0 with lo <= (start + a * t) mod 2^32 <= hi, for lo <= hi
// below 2^32 and any start: the next step of the walk value + a per step
// that lands in [lo, hi].
std::optional<uint64_t> StepsUntilInRange(uint32_t start, uint32_t a, uint32_t lo, uint32_t hi);

}  // namespace velmoor
