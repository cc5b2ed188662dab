// Built with velmoor_strict_fp: the spiral's recurrence must not be fused.
#include "common/pixel_buffer.h"
#include "common/scene_formulas.h"
#include "raster/scenes/fill_square.h"
#include "raster/scenes/pixel_scenes.h"

namespace velmoor::raster {

void RenderParticles(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, int32_t frame, uint32_t colorA, uint32_t colorB,
                     uint32_t background, bool clear) {
  if (clear) FillPixels(pixels, width, height, background);
  // The spiral carries its state from one Next to the next, so particles must be produced in
  // order, starting from the first.
  scene::ParticleSpiral spiral(frame, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  for (uint32_t i = 0; i < count; ++i) {
    const scene::Particle p = spiral.Next();
    // Where particles overlap, the later one overwrites the earlier, so the drawing order shows in
    // the pixels.
    FillSquareClipped(pixels, width, height, p.x, p.y, p.size, p.colorB ? colorB : colorA);
  }
}

}  // namespace velmoor::raster
