// Where the letterboxed image goes in the client area: the largest rectangle
// of the image's aspect ratio that fits, centred, at any (non-integer) scale.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmoor {

struct DestinationRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  friend bool operator==(const DestinationRect&, const DestinationRect&) = default;
};

// The image at the top-left corner, unscaled: used whenever there is no
// usable client area or no usable image size.
constexpr DestinationRect IdentityLayout(int32_t width, int32_t height) { return {0, 0, width, height}; }

namespace detail {

// floor(extent * scale) as an int32 in 1..limit. Mathematically the product
// never exceeds the client extent (limit), and rounding cannot push it a whole
// pixel over; clamping first keeps the conversion defined for any input.
inline int32_t ScaledExtent(int32_t extent, double scale, int32_t limit) {
  const double scaled = std::floor(static_cast<double>(extent) * scale);
  return static_cast<int32_t>(std::clamp(scaled, 1.0, static_cast<double>(limit)));
}

}  // namespace detail

// The destination rectangle of a width x height image in a clientWidth x
// clientHeight client area. An odd spare pixel goes to the right or bottom.
inline DestinationRect FitImage(int32_t width, int32_t height, int32_t clientWidth, int32_t clientHeight) {
  if (width < 1 || height < 1 || clientWidth < 1 || clientHeight < 1) return IdentityLayout(width, height);
  const double scale = std::min(static_cast<double>(clientHeight) / static_cast<double>(height),
                                static_cast<double>(clientWidth) / static_cast<double>(width));
  DestinationRect rect;
  rect.width = detail::ScaledExtent(width, scale, clientWidth);
  rect.height = detail::ScaledExtent(height, scale, clientHeight);
  rect.x = (clientWidth - rect.width) / 2;
  rect.y = (clientHeight - rect.height) / 2;
  return rect;
}

}  // namespace velmoor
