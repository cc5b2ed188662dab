/*
 * Draws count small squares of one colour, each placed and sized from a running hash that restarts
 * from the frame on every call.
 */
#include "common/pixel_buffer.h"
#include "common/scene_formulas.h"
#include "raster/scenes/fill_square.h"
#include "raster/scenes/pixel_scenes.h"

namespace velmoor::raster {

void RenderStarfield(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, uint32_t frame, uint32_t color, uint32_t background,
                     bool clear) {
  if (clear) FillPixels(pixels, width, height, background);
  const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  uint32_t hash = scene::StarHash(0, frame);
  // Star i needs the hash after exactly i steps, so an iteration that is skipped must still
  // advance it.
  for (uint32_t i = 0; i < count; ++i, hash = scene::NextStarHash(hash)) {
    const scene::Square star = scene::StarFromHash(hash, i, frame, w, h);
    FillSquareClipped(pixels, width, height, star.x, star.y, star.size, color);
  }
}

}  // namespace velmoor::raster
