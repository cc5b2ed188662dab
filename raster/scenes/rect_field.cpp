/*
 * Draws count clipped rectangles in index order, each derived from a running hash that starts from
 * the frame, so no state is kept between calls.
 */
#include "common/pixel_buffer.h"
#include "common/scene_formulas.h"
#include "raster/cpu/primitives.h"
#include "raster/scenes/pixel_scenes.h"

namespace velmoor::raster {

void RenderRectField(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, uint32_t frame, uint32_t colorA, uint32_t colorB,
                     uint32_t background, bool clear) {
  if (clear) FillPixels(pixels, width, height, background);
  const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  uint32_t hash = scene::RectHash(0, frame);
  // The hash steps after the body: rectangle 0 uses the starting value, rectangle 2 the value
  // after two steps.
  for (uint32_t i = 0; i < count; ++i, hash = scene::NextRectHash(hash)) {
    const scene::FieldRect rect = scene::RectFromHash(hash, i, frame, w, h);
    FillRectClipped(pixels, width, height, rect.x, rect.y, rect.extentX, rect.extentY, rect.colorB ? colorB : colorA);
  }
}

}  // namespace velmoor::raster
