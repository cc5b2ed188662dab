/*
 * Spins a cube about its vertical axis, tilts it, and projects its eight corners in perspective to
 * whole-number offsets from the centre, one entry per angle, speed and size.
 */
#include "common/cube_projection.h"

#include <cmath>

namespace velmoor {
namespace {

constexpr double kPi = 3.141592653589793;

// Viewing distance of the upper and lower face, each summed in double as
// written: the first is 4.0200000000000005, not the double nearest 4.02.
constexpr double kUpperFaceDistance = 4.4 - 0.38;
constexpr double kLowerFaceDistance = 4.4 + 0.38;
static_assert(kUpperFaceDistance != 4.02 && kLowerFaceDistance == 4.78);

}  // namespace

CubeProjectionEntry ComputeCubeProjectionEntry(int angleStep, int speed, int sizeStep) {
  const int degrees = angleStep * (speed + 1);
  // The angle is not reduced modulo 360 (it reaches 359 * 5 = 1795), since reducing it could
  // change the rounding.
  const double theta = (static_cast<double>(degrees) * kPi) / 180.0;
  const double sn = std::sin(theta);
  const double cs = std::cos(theta);
  const double size = 52.0 + 9.0 * sizeStep;

  CubeProjectionEntry entry{};
  for (int v = 0; v < 8; ++v) {
    const double px = (v & 1) ? 1.0 : -1.0;
    const double py = (v & 2) ? 1.0 : -1.0;
    const double pz = (v & 4) ? 1.0 : -1.0;
    const double x = px * cs - pz * sn;
    const double z = px * sn + pz * cs;
    const double yn = py * 0.92 - z * 0.38;
    // The face distance already includes the tilt's py * 0.38. As |z| is at most sqrt(2), d stays
    // above 2.7 and the division is safe.
    const double d = z * 0.92 + (py < 0 ? kUpperFaceDistance : kLowerFaceDistance);
    const double f = size / d;
    // The casts truncate toward zero: entry 0, vertex 0 has f = 52 / 3.1, so x = -40.26 becomes
    // -40.
    entry.x[v] = static_cast<int32_t>((x * f) * 2.4);
    entry.y[v] = static_cast<int32_t>((yn * f) * 2.4);
  }
  return entry;
}

void FillCubeProjectionTable(CubeProjectionEntry* entries) {
  // This nesting matches CubeProjectionIndex, so writes run sequentially.
  for (int a = 0; a < kCubeAngleSteps; ++a)
    for (int k = 0; k < kCubeSpeeds; ++k)
      for (int d = 0; d < kCubeSizes; ++d) entries[CubeProjectionIndex(a, k, d)] = ComputeCubeProjectionEntry(a, k, d);
}

}  // namespace velmoor
