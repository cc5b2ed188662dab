#include "gpu/render/near_return.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace velmoor {
namespace {

using Vector = std::array<int64_t, 3>;
using RealVector = std::array<double, 3>;

constexpr double kLovasz = 0.99;
constexpr int kMaxRounds = 256;  // a bound, not a goal: the reduction needs far fewer

double Dot(const RealVector& a, const RealVector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

RealVector Real(const Vector& v) { return {static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2])}; }

// Gram-Schmidt of the basis in floating point: only the choice of steps
// depends on it, never the basis's exactness, which integer steps keep.
void Orthogonalize(const std::array<Vector, 3>& basis, std::array<RealVector, 3>& star, std::array<double, 3>& norm) {
  for (int i = 0; i < 3; ++i) {
    star[i] = Real(basis[i]);
    for (int j = 0; j < i; ++j) {
      const double mu = norm[j] > 0 ? Dot(Real(basis[i]), star[j]) / norm[j] : 0;
      for (int c = 0; c < 3; ++c) star[i][c] -= mu * star[j][c];
    }
    norm[i] = Dot(star[i], star[i]);
  }
}

// v -= r * u, unless an entry could leave 2^62 (then v stays: still a basis).
bool Subtract(Vector& v, const Vector& u, int64_t r) {
  for (int c = 0; c < 3; ++c)
    if (std::fabs(static_cast<double>(r) * static_cast<double>(u[c])) + std::fabs(static_cast<double>(v[c])) > 0x1p62) return false;
  for (int c = 0; c < 3; ++c) v[c] -= r * u[c];
  return true;
}

// Lenstra-Lenstra-Lovasz reduction in three dimensions.
void Reduce(std::array<Vector, 3>& basis) {
  std::array<RealVector, 3> star;
  std::array<double, 3> norm{};
  Orthogonalize(basis, star, norm);
  int k = 1;
  for (int round = 0; k < 3 && round < kMaxRounds; ++round) {
    for (int j = k - 1; j >= 0; --j) {
      if (norm[j] <= 0) continue;
      const double mu = Dot(Real(basis[k]), star[j]) / norm[j];
      const int64_t r = std::llround(mu);
      if (r != 0 && Subtract(basis[k], basis[j], r)) Orthogonalize(basis, star, norm);
    }
    const double mu = norm[k - 1] > 0 ? Dot(Real(basis[k]), star[k - 1]) / norm[k - 1] : 0;
    if (norm[k] >= (kLovasz - mu * mu) * norm[k - 1]) {
      ++k;
    } else {
      std::swap(basis[k], basis[k - 1]);
      Orthogonalize(basis, star, norm);
      k = std::max(k - 1, 1);
    }
  }
}

}  // namespace

std::array<ReturnStep, 3> NearReturnSteps(int32_t dx, int32_t dy) {
  constexpr int64_t kModulus = int64_t{1} << 32;
  std::array<Vector, 3> basis{Vector{1, dx, dy}, Vector{0, kModulus, 0}, Vector{0, 0, kModulus}};
  Reduce(basis);
  std::array<ReturnStep, 3> steps;
  for (int i = 0; i < 3; ++i) {
    const int64_t t = std::llabs(basis[i][0]);
    // A step beyond 2^31 is longer than any walk.
    if (t == 0 || t > INT32_MAX) continue;
    steps[i] = {t, WrappedProduct(dx, t), WrappedProduct(dy, t)};
  }
  return steps;
}

}  // namespace velmoor
