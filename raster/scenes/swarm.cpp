/*
 * Draws count squares of one fixed size, computing each position from index and frame alone, with
 * nothing carried between items.
 */
#include "common/pixel_buffer.h"
#include "common/scene_formulas.h"
#include "raster/cpu/primitives.h"
#include "raster/scenes/fill_square.h"
#include "raster/scenes/pixel_scenes.h"

namespace velmoor::raster {

void RenderSwarm(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, uint32_t frame, uint32_t color, uint32_t background,
                 bool clear) {
  if (clear) FillPixels(pixels, width, height, background);
  constexpr int32_t kSize = scene::kSwarmSquareSize;
  const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  const size_t stride = static_cast<size_t>(width);
  // Masked once up front because WriteSquare stores the word exactly as given.
  const uint32_t c = MaskColor(color);
  for (uint32_t i = 0; i < count; ++i) {
    const scene::Point p = scene::SwarmPosition(i, frame, w, h);
    // In a buffer narrower or lower than the square, a bound goes negative and every square takes
    // the clipped path.
    if (p.x >= 0 && p.y >= 0 && p.x <= width - kSize && p.y <= height - kSize) {
      WriteSquare<kSize>(pixels + static_cast<size_t>(p.y) * stride + static_cast<size_t>(p.x), stride, c);
    } else {
      FillRectClipped(pixels, width, height, p.x, p.y, kSize, kSize, color);
    }
  }
}

}  // namespace velmoor::raster
