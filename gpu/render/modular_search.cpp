#include "gpu/render/modular_search.h"

namespace velmoor {

std::optional<uint64_t> FirstMultipleInRange(uint64_t a, uint64_t m, uint64_t lo, uint64_t hi) {
  if (lo == 0) return 0;
  a %= m;
  if (a == 0) return std::nullopt;
  // Before the first wrap: the first multiple at or above lo.
  const uint64_t first = (lo + a - 1) / a;
  if (a * first <= hi) return first;
  // No multiple of a lies in [lo, hi] (so hi - lo < a - 1): a solution wraps
  // y >= 1 times, a x - m y = t in [lo, hi], which asks m y mod a to be in
  // the range of -t mod a, [a - hi mod a, a - lo mod a] (it holds no 0). The
  // smallest y gives the smallest x.
  const std::optional<uint64_t> wraps = FirstMultipleInRange(m % a, a, a - hi % a, a - lo % a);
  if (!wraps) return std::nullopt;
  // m * y < 2^64, since y < a < m <= 2^32; x is the first multiple of a reached from lo + m y.
  const uint64_t reach = lo + m * *wraps;
  return reach / a + (reach % a != 0 ? 1 : 0);
}

std::optional<uint64_t> StepsUntilInRange(uint32_t start, uint32_t a, uint32_t lo, uint32_t hi) {
  if (start >= lo && start <= hi) return 0;
  // Outside [lo, hi], the range seen from start does not hold 0 and does not wrap.
  constexpr uint64_t kModulus = uint64_t{1} << 32;
  return FirstMultipleInRange(a, kModulus, static_cast<uint32_t>(lo - start), static_cast<uint32_t>(hi - start));
}

}  // namespace velmoor
