// The CPU renderer's row: each pixel scene, then a command list that shows
// every kind of Draw command, including ones clipped at the panel's edges.
#include <cmath>
#include <vector>

#include "examples/gallery/gallery.h"
#include "velmoor/raster.h"

namespace gallery {

namespace {

constexpr uint32_t kNight = kShowcaseBackground;

uint32_t CommandShowcase(Image& image) {
  const std::vector<VelmoorDrawCommand> cmds = ShowcaseCommands();
  return VelmoorRaster_RenderCommands(image.data(), image.width, image.height, cmds.data(), static_cast<int32_t>(cmds.size()), kNight, 1);
}

}  // namespace

std::vector<VelmoorDrawCommand> ShowcaseCommands() {
  std::vector<VelmoorDrawCommand> cmds;
  // A strip of rectangles, the last running past the right edge. The last
  // colour has its top byte set: the CPU renderer writes it cleared, the
  // GPU renderer as given.
  const uint32_t palette[] = {0xE6194B, 0x3CB44B, 0xFFE119, 0x4363D8, 0xF58231, 0x911EB4, 0x46F0F0, 0xFFF032E6};
  for (int32_t i = 0; i < 8; ++i) cmds.push_back({VELMOOR_DRAW_RECT, 8 + i * 40, 8, 34, 22, palette[i], 0});
  // Discs of diameter 1 to 31, odd and even in turn.
  int32_t x = 6;
  for (int32_t d = 1; d <= 31; d += 3) {
    cmds.push_back({VELMOOR_DRAW_DISC, x, 72 - d / 2, d, 0, 0xFFD700, 0});
    x += d + 4;
  }
  // A fan of lines in three thicknesses.
  for (int32_t i = 0; i < 24; ++i) {
    const double a = i * 3.14159265358979 / 12.0;
    const int32_t thickness = i % 3 == 0 ? 5 : (i % 3 == 1 ? 3 : 1);
    cmds.push_back({VELMOOR_DRAW_LINE, 80, 165, 80 + static_cast<int32_t>(62 * std::cos(a)), 165 + static_cast<int32_t>(62 * std::sin(a)),
                    i % 2 ? 0x7FDBFFu : 0xFF851Bu, thickness});
  }
  // Lines through and beyond the panel: clipped, however long.
  cmds.push_back({VELMOOR_DRAW_LINE, 150, 250, 330, 95, 0x2ECC40, 7});
  cmds.push_back({VELMOOR_DRAW_LINE, -1000000000, 250000100, 1000000000, -249999900, 0xFFFFFF, 1});
  cmds.push_back({VELMOOR_DRAW_LINE, 170, 110, 300, 230, 0xFF4136, 1});
  // Zero-length lines are squares of their thickness; a big disc clipped at the bottom.
  for (int32_t t = 1; t <= 9; t += 2) cmds.push_back({VELMOOR_DRAW_LINE, 180 + t * 10, 135, 180 + t * 10, 135, 0xB10DC9, t});
  cmds.push_back({VELMOOR_DRAW_DISC, 230, 190, 90, 0, 0x0074D9, 0});
  return cmds;
}

PanelRow CpuRendererRow() {
  return {"CPU renderer",
          {
              {"Starfield 2000, frame 7",
               [](Image& im) { return VelmoorRaster_Starfield(im.data(), im.width, im.height, 2000, 7, 0xFFFFFF, kNight, 1); }},
              {"RectField 600, frame 3",
               [](Image& im) { return VelmoorRaster_RectField(im.data(), im.width, im.height, 600, 3, 0xFF8C00, 0x00BFFF, kNight, 1); }},
              {"Swarm 400, frame 40",
               [](Image& im) { return VelmoorRaster_Swarm(im.data(), im.width, im.height, 400, 40, 0x7CFC00, kNight, 1); }},
              {"Particles 3000, frame 10",
               [](Image& im) { return VelmoorRaster_Particles(im.data(), im.width, im.height, 3000, 10, 0xFFD040, 0xFF4080, kNight, 1); }},
              {"RenderCommands", CommandShowcase},
          }};
}

}  // namespace gallery
