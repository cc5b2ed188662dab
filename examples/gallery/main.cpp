// velmoor-gallery [out.png]: draws every panel and writes them side by side
// as one contact sheet, listing which panel sits where.
#include <cstdio>
#include <string>
#include <vector>

#include "examples/gallery/panels.h"
#include "examples/gallery/png_writer.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "gallery.png";
  std::vector<gallery::Panel> panels = gallery::CpuScenePanels();
  for (const gallery::Panel& panel : gallery::GpuPanels()) panels.push_back(panel);

  constexpr int32_t kColumns = 3, kGap = 8;
  std::vector<std::vector<uint32_t>> drawn;
  std::vector<const char*> names;
  for (const gallery::Panel& panel : panels) {
    std::vector<uint32_t> pixels(size_t{gallery::kPanelWidth} * gallery::kPanelHeight);
    if (!panel.draw(pixels.data())) continue;
    drawn.push_back(std::move(pixels));
    names.push_back(panel.name);
  }
  if (drawn.empty()) {
    std::printf("no panel could be drawn\n");
    return 1;
  }

  const int32_t columns = static_cast<int32_t>(drawn.size()) < kColumns ? static_cast<int32_t>(drawn.size()) : kColumns;
  const int32_t rows = (static_cast<int32_t>(drawn.size()) + kColumns - 1) / kColumns;
  const int32_t width = columns * (gallery::kPanelWidth + kGap) + kGap, height = rows * (gallery::kPanelHeight + kGap) + kGap;
  std::vector<uint32_t> sheet(static_cast<size_t>(width) * static_cast<size_t>(height), 0x404040);
  for (size_t i = 0; i < drawn.size(); ++i) {
    const int32_t column = static_cast<int32_t>(i) % kColumns, row = static_cast<int32_t>(i) / kColumns;
    const int32_t left = kGap + column * (gallery::kPanelWidth + kGap), top = kGap + row * (gallery::kPanelHeight + kGap);
    for (int32_t y = 0; y < gallery::kPanelHeight; ++y) {
      for (int32_t x = 0; x < gallery::kPanelWidth; ++x) {
        sheet[static_cast<size_t>(top + y) * static_cast<size_t>(width) + static_cast<size_t>(left + x)] =
            drawn[i][static_cast<size_t>(y) * gallery::kPanelWidth + static_cast<size_t>(x)];
      }
    }
    std::printf("row %d, column %d: %s\n", row + 1, column + 1, names[i]);
  }
  if (!gallery::WritePng(path, sheet, static_cast<uint32_t>(width), static_cast<uint32_t>(height))) {
    std::printf("cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("wrote %s (%d x %d)\n", path.c_str(), width, height);
  return 0;
}
