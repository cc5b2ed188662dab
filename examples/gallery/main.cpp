// velmoor-gallery OUT.png: renders every panel row into one contact sheet.
#include <cstdio>
#include <utility>
#include <vector>

#include "examples/gallery/gallery.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argc > 0 ? argv[0] : "velmoor-gallery");
    return 2;
  }
  std::vector<gallery::PanelRow> rows = {
      gallery::CpuRendererRow(),
      gallery::WireframeRow(),
  };
  if (gallery::PanelRow gpu = gallery::GpuRendererRow(); !gpu.panels.empty()) rows.push_back(std::move(gpu));
  if (gallery::PanelRow gpu = gallery::GpuOperationsRow(); !gpu.panels.empty()) rows.push_back(std::move(gpu));
  int failures = 0;
  const gallery::Image sheet = gallery::ComposeSheet(rows, &failures);
  if (!gallery::WritePng(argv[1], sheet)) {
    std::fprintf(stderr, "velmoor-gallery: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("gallery: wrote %s (%dx%d)\n", argv[1], sheet.width, sheet.height);
  const bool searched = gallery::PrintTagSearch(argv[1]);
  if (failures > 0) {
    std::fprintf(stderr, "velmoor-gallery: %d panel(s) failed to render (crossed out)\n", failures);
    return 1;
  }
  if (!searched) return 1;
  return 0;
}
