// What the window demo needs from the system beyond the library: the host's
// image in the form VelmoorRaster_Present takes, the present target, the
// window's title and client size, a clock and a screenshot.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "velmoor/raster.h"

namespace velmoor::examples {

// The host's image: a DIB section in a memory device context on Windows, a
// pixel array on Linux.
class DemoSurface {
 public:
  DemoSurface(int32_t width, int32_t height);
  ~DemoSurface();
  DemoSurface(const DemoSurface&) = delete;
  DemoSurface& operator=(const DemoSurface&) = delete;
  bool ok() const;
  uint32_t* pixels();  // ready for the CPU to write
  VelmoorDeviceContext source() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Presents the surface into the window, letterboxed in `bars`.
uint32_t PresentSurface(VelmoorWindowHandle window, const DemoSurface& surface, int32_t width, int32_t height, uint32_t bars);
void ClientSize(VelmoorWindowHandle window, int32_t& width, int32_t& height);
void SetTitle(VelmoorWindowHandle window, const std::string& title);
double Seconds();
// The window's client area as a PNG.
bool SaveScreenshot(VelmoorWindowHandle window, const std::string& path);
// The window title as the library takes it.
const VelmoorChar16* DemoTitle();

}  // namespace velmoor::examples
