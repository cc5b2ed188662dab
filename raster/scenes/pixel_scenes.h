// The pixel scenes: each fills a checked buffer with `count` (0..10,000)
// small squares or rectangles, items in index order, a pure function of
// its arguments. A non-zero `clear` first fills the buffer with background.
#pragma once

#include <cstdint>

namespace velmoor::raster {

inline constexpr uint32_t kMaxSceneItems = 10000;

void RenderStarfield(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, uint32_t frame, uint32_t color, uint32_t background,
                     bool clear);
void RenderRectField(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, uint32_t frame, uint32_t colorA, uint32_t colorB,
                     uint32_t background, bool clear);
void RenderSwarm(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, uint32_t frame, uint32_t color, uint32_t background,
                 bool clear);
void RenderParticles(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, int32_t frame, uint32_t colorA, uint32_t colorB,
                     uint32_t background, bool clear);

}  // namespace velmoor::raster
