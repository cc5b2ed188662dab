// Maps a cursor position in client pixels to a pixel of the presented
// surface, through the destination rectangle of the last layout.
#pragma once

#include <cmath>
#include <cstdint>

namespace velmoor {

// Column (or row) of the surface under client coordinate `client`, always in
// 0..surfaceExtent - 1, also on the bars and outside the window. The quotient
// is taken before the product, in double: hosts see exactly these columns
// (15 / 22 * 22 is 14.999999999999998, so client 15 of an unscaled 22-pixel
// image is column 14). Without a usable layout the client value comes back
// unchanged.
inline int32_t MapClientToSurface(int32_t client, int32_t destOrigin, int32_t destExtent, int32_t surfaceExtent) {
  if (surfaceExtent <= 0 || destExtent <= 0) return client;
  // The offset is formed exactly (a 32-bit difference could overflow) and
  // the result clamped before it is converted back to an integer.
  const double offset = static_cast<double>(static_cast<int64_t>(client) - static_cast<int64_t>(destOrigin));
  const double v = std::floor(offset / static_cast<double>(destExtent) * static_cast<double>(surfaceExtent));
  if (v < 0.0) return 0;
  const int32_t last = surfaceExtent - 1;
  return v >= static_cast<double>(last) ? last : static_cast<int32_t>(v);
}

}  // namespace velmoor
