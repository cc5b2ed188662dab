// velmoor-gallery OUT.png: renders every panel row into one contact sheet,
// and the GPU-against-CPU difference panel alone beside it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "examples/gallery/gallery.h"

namespace {

// The GPU row's difference panel again, alone, as gpu_vs_cpu.png beside the
// sheet: a picture of where the two renderers' pixels differ.
bool WriteDifferenceTile(const std::string& sheetPath) {
  const std::string path = gallery::BesideSheet(sheetPath, "gpu_vs_cpu.png").string();
  gallery::Image tile(gallery::kPanelWidth, gallery::kPanelHeight);
  if (const uint32_t result = gallery::GpuCpuDifferences(tile); result != 0) {
    std::fprintf(stderr, "velmoor-gallery: the difference tile failed to render (result %u)\n", result);
    return false;
  }
  if (!gallery::WritePng(path, tile)) {
    std::fprintf(stderr, "velmoor-gallery: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("gallery: wrote %s (%dx%d)\n", path.c_str(), tile.width, tile.height);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argc > 0 ? argv[0] : "velmoor-gallery");
    return 2;
  }
  std::vector<gallery::PanelRow> rows = {
      gallery::CpuRendererRow(),
      gallery::WireframeRow(),
  };
  bool gpuFound = false;
  if (gallery::PanelRow gpu = gallery::GpuRendererRow(); !gpu.panels.empty()) {
    rows.push_back(std::move(gpu));
    gpuFound = true;
  }
  if (gallery::PanelRow gpu = gallery::GpuOperationsRow(); !gpu.panels.empty()) rows.push_back(std::move(gpu));
  int failures = 0;
  const gallery::Image sheet = gallery::ComposeSheet(rows, &failures);
  if (!gallery::WritePng(argv[1], sheet)) {
    std::fprintf(stderr, "velmoor-gallery: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("gallery: wrote %s (%dx%d)\n", argv[1], sheet.width, sheet.height);
  if (gpuFound && !WriteDifferenceTile(argv[1])) return 1;
  const bool searched = gallery::PrintTagSearch(argv[1]);
  if (failures > 0) {
    std::fprintf(stderr, "velmoor-gallery: %d panel(s) failed to render (crossed out)\n", failures);
    return 1;
  }
  if (!searched) return 1;
  return 0;
}
