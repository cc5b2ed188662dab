// The pixel scenes of VelmoorRaster, one panel each.
#include <cstdio>

#include "examples/gallery/panels.h"
#include "velmoor/raster.h"

namespace gallery {
namespace {

// Reduces a library result code to the bool that Panel::draw returns, printing the code first
// because the caller sees only false.
bool Check(const char* what, uint32_t result) {
  if (result != VELMOOR_OK) std::printf("%s failed with result %u\n", what, result);
  return result == VELMOOR_OK;
}

// The buffer must hold kPanelWidth * kPanelHeight = 76800 pixels. All arguments are fixed here,
// which lets the scene fit the plain function pointer in Panel.
bool Starfield(uint32_t* p) { return Check("Starfield", VelmoorRaster_Starfield(p, kPanelWidth, kPanelHeight, 2000, 42, 0xFFFFFF, 0x000018, 1)); }
bool RectField(uint32_t* p) {
  return Check("RectField", VelmoorRaster_RectField(p, kPanelWidth, kPanelHeight, 1500, 42, 0xE0A030, 0x3070E0, 0x101010, 1));
}
bool Swarm(uint32_t* p) { return Check("Swarm", VelmoorRaster_Swarm(p, kPanelWidth, kPanelHeight, 600, 42, 0x60FF60, 0x002000, 1)); }
bool Particles(uint32_t* p) {
  return Check("Particles", VelmoorRaster_Particles(p, kPanelWidth, kPanelHeight, 1500, 42, 0xFF60C0, 0x60C0FF, 0x100010, 1));
}

}  // namespace

// Panel keeps the name as a bare pointer, which stays valid because these are string literals.
std::vector<Panel> CpuScenePanels() {
  return {{"CPU star field", Starfield}, {"CPU rectangle field", RectField}, {"CPU swarm", Swarm}, {"CPU particle spiral", Particles}};
}

}  // namespace gallery
