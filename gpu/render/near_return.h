// Step counts after which two 32-bit products come back near where they
// started: after t steps the wrapped products dx * at and dy * at have both
// moved by little, modulo 2^32. Such a t splits a long wrapping walk into t
// threads (the steps at = r, r + t, r + 2t, ...) along each of which both
// products move slowly, so a thread crosses few cells of the division by
// the step count. Found by lattice reduction of the vectors (t, dx t - 2^32 u,
// dy t - 2^32 v); any t >= 1 is correct, a good one only faster.
#pragma once

#include <array>
#include <cstdint>

namespace velmoor {

struct ReturnStep {
  int64_t steps = 0;  // t >= 1, or 0 for no candidate
  int64_t dx = 0;     // dx * t wrapped to [-2^31, 2^31)
  int64_t dy = 0;     // dy * t wrapped likewise
};

// A few candidates, each with the smallest moves the reduction found, for
// the caller to weigh (the best depends on the walk's length).
std::array<ReturnStep, 3> NearReturnSteps(int32_t dx, int32_t dy);

// The wrapped product a * t, in [-2^31, 2^31).
constexpr int64_t WrappedProduct(int32_t a, int64_t t) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(t)); }

}  // namespace velmoor
