// The wireframe row: the grid and the cube field, whose lines the library
// draws through GDI, here drawn with the CPU renderer as one-pixel line
// commands, from the same cube table, centres and edge order.
#include <vector>

#include "common/cube_projection.h"
#include "examples/gallery/gallery.h"
#include "velmoor/raster.h"

namespace gallery {

namespace {

constexpr uint32_t kNight = 0x0A0E1A;

VelmoorDrawCommand OnePixelLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
  return {VELMOOR_DRAW_LINE, x1, y1, x2, y2, color, 1};
}

// Vertical lines first, then horizontal ones, as the grid scene orders them.
std::vector<VelmoorDrawCommand> GridLines(int32_t x0, int32_t y0, int32_t columns, int32_t rows, int32_t cw, int32_t ch, uint32_t color) {
  std::vector<VelmoorDrawCommand> cmds;
  for (int32_t i = 0; i <= columns; ++i) cmds.push_back(OnePixelLine(x0 + i * cw, y0, x0 + i * cw, y0 + rows * ch, color));
  for (int32_t j = 0; j <= rows; ++j) cmds.push_back(OnePixelLine(x0, y0 + j * ch, x0 + columns * cw, y0 + j * ch, color));
  return cmds;
}

std::vector<VelmoorDrawCommand> CubeFieldLines(int32_t width, int32_t height, int32_t count, int32_t frame, uint32_t color) {
  static const std::vector<velmoor::CubeProjectionEntry> table = [] {
    std::vector<velmoor::CubeProjectionEntry> entries(velmoor::kCubeProjectionEntries);
    velmoor::FillCubeProjectionTable(entries.data());
    return entries;
  }();
  std::vector<VelmoorDrawCommand> cmds;
  for (int32_t i = 0; i < count; ++i) {
    const auto& entry = table[velmoor::CubeEntryIndex(velmoor::CubeAngleStep(frame), i)];
    for (const velmoor::CubeLine& l : velmoor::CubeEdgeLines(entry, velmoor::CubeCenterFor(i, width, height)))
      cmds.push_back(OnePixelLine(l.x1, l.y1, l.x2, l.y2, color));
  }
  return cmds;
}

uint32_t Draw(Image& image, const std::vector<VelmoorDrawCommand>& cmds, int32_t clear) {
  return VelmoorRaster_RenderCommands(image.data(), image.width, image.height, cmds.data(), static_cast<int32_t>(cmds.size()), kNight,
                                      clear);
}

}  // namespace

PanelRow WireframeRow() {
  return {"Wireframe scenes, CPU lines",
          {
              {"Grid 30 x 22, cells 10", [](Image& im) { return Draw(im, GridLines(10, 10, 30, 22, 10, 10, 0x3C6E71), 1); }},
              {"CubeField 40, frame 30", [](Image& im) { return Draw(im, CubeFieldLines(im.width, im.height, 40, 30, 0x7FDBFF), 1); }},
              {"Stars, then 12 cubes",
               [](Image& im) {
                 const uint32_t stars = VelmoorRaster_Starfield(im.data(), im.width, im.height, 1500, 5, 0xFFFFFF, kNight, 1);
                 return stars != VELMOOR_OK ? stars : Draw(im, CubeFieldLines(im.width, im.height, 12, 200, 0xFF851B), 0);
               }},
          }};
}

}  // namespace gallery
