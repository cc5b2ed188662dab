// The GPU Operations row: one VelmoorGpu_RenderOperations call with all five
// scene kinds merged among a few of the caller's own commands. Without a GPU
// adapter the row says so and stays empty.
#include <cstdio>

#include "examples/gallery/gallery.h"
#include "velmoor/gpu.h"

namespace gallery {

namespace {

uint32_t FiveScenesAmongCallerCommands(Image& image) {
  const int32_t w = image.width, h = image.height;
  // A band, a disc and two thick lines. The GPU sets no order among
  // overlapping commands, so the lines stay clear of the band.
  const VelmoorDrawCommand commands[] = {
      {VELMOOR_DRAW_RECT, 0, 150, w, 80, 0x102030, 0},
      {VELMOOR_DRAW_DISC, 200, 20, 90, 0, 0x803010, 0},
      {VELMOOR_DRAW_LINE, 4, 4, w - 5, 4, 0xFFFFFF, 3},
      {VELMOOR_DRAW_LINE, 4, h - 5, w - 5, h - 5, 0xFFFFFF, 3},
  };
  const VelmoorOperation operations[] = {
      {VELMOOR_OP_STARFIELD, 1200, 42, 0xFFFFFF, 0, 1}, {VELMOOR_OP_RECT_FIELD, 300, 42, 0xE0A030, 0x3070E0, 1},
      {VELMOOR_OP_SWARM, 200, 42, 0x60FF60, 0, 2},      {VELMOOR_OP_PARTICLES, 600, 42, 0xFF60C0, 0x60C0FF, 2},
      {VELMOOR_OP_CUBE_FIELD, 6, 42, 0xFFFF80, 0, 2},
  };
  return VelmoorGpu_RenderOperations(operations, 5, commands, 4, static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0x000010, image.data(),
                                     uint64_t{64} << 20);
}

}  // namespace

PanelRow GpuOperationsRow() {
  PanelRow row{"GPU scene Operations", {}};
  uint64_t memory = 0;
  if (VelmoorGpu_Probe(&memory, nullptr, 0) != VELMOOR_OK) {
    std::printf("gallery: no GPU adapter found, skipping the GPU Operations panel\n");
    return row;
  }
  row.panels.push_back({"Five scenes among 4 commands", FiveScenesAmongCallerCommands});
  return row;
}

}  // namespace gallery
