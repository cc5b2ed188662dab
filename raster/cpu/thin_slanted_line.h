// The one-pixel walk of a slanted line, clipped once to the buffer.
#pragma once

#include <cstdint>

#include "raster/cpu/slanted_line.h"

namespace velmoor::raster {

// Sets every point of the walk that lies in the buffer to maskedColor.
void DrawThinSlantedLine(uint32_t* pixels, int32_t width, int32_t height, const SlantedLine& line, uint32_t maskedColor);

}  // namespace velmoor::raster
