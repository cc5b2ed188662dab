// Presentation: the host's image copied into the window, scaled to fit,
// centred between bars of one colour, optionally paced.
#pragma once

#include <cstdint>

#include "velmoor/types.h"

namespace velmoor {

uint32_t Present(VelmoorDeviceContext target, VelmoorDeviceContext source, uint32_t* pixels, int32_t width, int32_t height,
                 uint32_t background, int32_t clear) noexcept;
void SetPresentationMode(int32_t paced) noexcept;

}  // namespace velmoor
