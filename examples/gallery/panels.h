// The gallery's panels: each draws one scene or renderer into a
// kPanelWidth x kPanelHeight pixel buffer.
#pragma once

#include <cstdint>
#include <vector>

namespace gallery {

inline constexpr int32_t kPanelWidth = 320;
inline constexpr int32_t kPanelHeight = 240;

struct Panel {
  const char* name;
  // False when the panel cannot be drawn here; it then prints why and is left out.
  bool (*draw)(uint32_t* pixels);
};

std::vector<Panel> CpuScenePanels();
std::vector<Panel> GpuPanels();

}  // namespace gallery
