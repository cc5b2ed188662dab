// The GPU renderer's row: the CPU row's command list drawn by the compute
// shader, the pixels where the two renderers differ, and the GPU's own
// rules (the command's top colour byte kept, unknown kinds skipped).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "examples/gallery/gallery.h"
#include "velmoor/gpu.h"
#include "velmoor/raster.h"

namespace gallery {

namespace {

uint64_t Budget(size_t commands, const Image& image) {
  return commands * 28 + 8 * static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
}

uint32_t RenderOnGpu(const std::vector<VelmoorDrawCommand>& cmds, Image& image, uint32_t background) {
  return VelmoorGpu_RenderCommands(cmds.data(), static_cast<uint32_t>(cmds.size()), static_cast<uint32_t>(image.width),
                                   static_cast<uint32_t>(image.height), background, image.data(), Budget(cmds.size(), image));
}

// The showcase without lines whose walk is far longer than the panel: the
// shader visits every point of a line, visible or not.
std::vector<VelmoorDrawCommand> GpuShowcaseCommands() {
  std::vector<VelmoorDrawCommand> cmds;
  for (const VelmoorDrawCommand& c : ShowcaseCommands()) {
    const int64_t dx = std::llabs(int64_t{c.x2} - c.x1), dy = std::llabs(int64_t{c.y2} - c.y1);
    if (c.kind != VELMOOR_DRAW_LINE || (dx < 4096 && dy < 4096)) cmds.push_back(c);
  }
  return cmds;
}

uint32_t GpuShowcase(Image& image) { return RenderOnGpu(GpuShowcaseCommands(), image, kShowcaseBackground); }

}  // namespace

uint32_t GpuCpuDifferences(Image& image) {
  const std::vector<VelmoorDrawCommand> cmds = GpuShowcaseCommands();
  Image gpu(image.width, image.height);
  if (const uint32_t result = RenderOnGpu(cmds, gpu, kShowcaseBackground); result != 0) return result;
  if (const uint32_t result = VelmoorRaster_RenderCommands(image.data(), image.width, image.height, cmds.data(),
                                                           static_cast<int32_t>(cmds.size()), kShowcaseBackground, 1);
      result != 0)
    return result;
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = gpu.pixels[i] != image.pixels[i] ? 0xFF00FFu : (image.pixels[i] >> 2) & 0x3F3F3Fu;
  return 0;
}

namespace {

// Kinds 0 and 9 draw nothing and the list goes on; a colour's top byte
// reaches the buffer (shown here by its effect on the low bytes: none).
uint32_t KindsAndColours(Image& image) {
  std::vector<VelmoorDrawCommand> cmds;
  for (int32_t i = 0; i < 6; ++i) {
    cmds.push_back({VELMOOR_DRAW_RECT, 20 + i * 48, 40, 40, 60, 0xFF000000u | (0x203040u * (i + 1)), 0});
    cmds.push_back({i % 2 ? 9 : 0, 20 + i * 48, 120, 40, 60, 0xFFFFFF, 0});
    cmds.push_back({VELMOOR_DRAW_DISC, 24 + i * 48, 130, 2 * i + 20, 0, 0x00C0FF, 0});
  }
  const uint32_t result = RenderOnGpu(cmds, image, 0xFF203020u);
  for (uint32_t& p : image.pixels) p &= 0xFFFFFFu;  // the sheet is 24-bit
  return result;
}

}  // namespace

PanelRow GpuRendererRow() {
  uint64_t memory = 0;
  VelmoorChar16 name[128] = {};
  if (VelmoorGpu_Probe(&memory, name, 128) != 0) {
    std::printf("gallery: no GPU adapter found, GPU row skipped\n");
    return {"GPU renderer", {}};
  }
  std::string adapter;
  for (const VelmoorChar16* c = name; *c != 0; ++c) adapter += *c < 0x80 ? static_cast<char>(*c) : '?';
  std::printf("gallery: GPU row on %s\n", adapter.c_str());
  return {"GPU renderer",
          {
              {"RenderCommands on the GPU", GpuShowcase},
              {"Differences from the CPU", GpuCpuDifferences},
              {"Kinds 0 and 9, top colour bytes", KindsAndColours},
          }};
}

}  // namespace gallery
