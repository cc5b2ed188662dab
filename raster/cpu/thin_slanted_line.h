// The one-pixel walk of a slanted line, clipped once to the target.
#pragma once

#include <cstdint>

#include "raster/cpu/draw_target.h"
#include "raster/cpu/slanted_line.h"

namespace velmoor::raster {

// Sets every point of the walk that lies in the target to maskedColor.
void DrawThinSlantedLine(const DrawTarget& target, const SlantedLine& line, uint32_t maskedColor);

}  // namespace velmoor::raster
