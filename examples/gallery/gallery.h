// The gallery: a contact sheet of panels, one row per renderer, each panel
// drawn by the libraries into its own pixel buffer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "velmoor/types.h"

namespace gallery {

struct Image {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row-major

  Image() = default;
  Image(int32_t w, int32_t h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}
  uint32_t* data() { return pixels.data(); }
};

inline constexpr int32_t kPanelWidth = 320;
inline constexpr int32_t kPanelHeight = 240;

// Draws one panel into a kPanelWidth x kPanelHeight image; returns the
// library's result code (VELMOOR_OK for success).
struct Panel {
  std::string title;
  std::function<uint32_t(Image&)> render;
};

struct PanelRow {
  std::string title;
  std::vector<Panel> panels;
};

// The rows each part of the system contributes.
PanelRow CpuRendererRow();
PanelRow WireframeRow();
// Empty (no panels) when no GPU adapter is found, after saying so.
PanelRow GpuRendererRow();
// Empty when no GPU adapter is found.
PanelRow GpuOperationsRow();

// The GPU row's difference panel: the CPU renderer's image of the showcase,
// dimmed, with every pixel the GPU renderer drew differently in magenta.
uint32_t GpuCpuDifferences(Image& image);

// The command list of the CPU row's RenderCommands panel, every kind of Draw
// command, some clipped at the panel's edges.
std::vector<VelmoorDrawCommand> ShowcaseCommands();
inline constexpr uint32_t kShowcaseBackground = 0x0A0E1A;

// Lays the rendered rows out on one sheet with their titles. Panels whose
// render failed show as a crossed-out box, and `failures` counts them.
Image ComposeSheet(const std::vector<PanelRow>& rows, int* failures);

// 5 x 7 capitals, digits and a little punctuation, scaled up `scale` times.
void DrawText(Image& image, int32_t x, int32_t y, const std::string& text, uint32_t color, int32_t scale);

bool WritePng(const std::string& path, const Image& image);

// A file named `name` in the sheet's folder.
inline std::filesystem::path BesideSheet(const std::string& sheetPath, const char* name) {
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(sheetPath.data()), sheetPath.size())).parent_path() / name;
}

// Writes a small generated tag index beside the sheet and prints its best
// records for one query; false when that fails.
bool PrintTagSearch(const std::string& sheetPath);

}  // namespace gallery
