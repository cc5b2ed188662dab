// UpdateLayout: the surface size and the letterboxed destination rectangle,
// recomputed from the window's client area. Presentation, the frame start,
// the focus handling and the cursor lock all lay out through it.
#pragma once

#include <cstdint>

#include "raster/window/layout.h"

namespace velmoor {

// Stores width x height as the surface size and recomputes the destination
// rectangle from the window's client area (identity layout without one).
void UpdateLayout(int32_t width, int32_t height) noexcept;

// The destination rectangle of the last UpdateLayout.
DestinationRect CurrentLayout() noexcept;

}  // namespace velmoor
