// One VelmoorGpu_RenderOperations call: all five scene kinds merged among a
// few of the caller's own commands.
#include <cstdio>

#include "examples/gallery/panels.h"
#include "velmoor/gpu.h"

namespace gallery {
namespace {

bool GpuOperations(uint32_t* pixels) {
  uint64_t memory = 0;
  if (VelmoorGpu_Probe(&memory, nullptr, 0) != VELMOOR_OK) {
    std::printf("no GPU adapter found: skipping the GPU Operations panel\n");
    return false;
  }
  // A band, a disc and two thick lines. The GPU sets no order among
  // overlapping commands, so the lines stay clear of the band.
  const VelmoorDrawCommand commands[] = {
      {VELMOOR_DRAW_RECT, 0, 150, kPanelWidth, 80, 0x102030, 0},
      {VELMOOR_DRAW_DISC, 200, 20, 90, 0, 0x803010, 0},
      {VELMOOR_DRAW_LINE, 4, 4, kPanelWidth - 5, 4, 0xFFFFFF, 3},
      {VELMOOR_DRAW_LINE, 4, kPanelHeight - 5, kPanelWidth - 5, kPanelHeight - 5, 0xFFFFFF, 3},
  };
  const VelmoorOperation operations[] = {
      {VELMOOR_OP_STARFIELD, 1200, 42, 0xFFFFFF, 0, 1},
      {VELMOOR_OP_RECT_FIELD, 300, 42, 0xE0A030, 0x3070E0, 1},
      {VELMOOR_OP_SWARM, 200, 42, 0x60FF60, 0, 2},
      {VELMOOR_OP_PARTICLES, 600, 42, 0xFF60C0, 0x60C0FF, 2},
      {VELMOOR_OP_CUBE_FIELD, 6, 42, 0xFFFF80, 0, 2},
  };
  const uint32_t result = VelmoorGpu_RenderOperations(operations, 5, commands, 4, kPanelWidth, kPanelHeight, 0x000010, pixels,
                                                      uint64_t{64} << 20);
  if (result != VELMOOR_OK) std::printf("VelmoorGpu_RenderOperations failed with result %u\n", result);
  return result == VELMOOR_OK;
}

}  // namespace

std::vector<Panel> GpuPanels() { return {{"GPU Operations: five scenes merged with caller commands", GpuOperations}}; }

}  // namespace gallery
