// The demo host on Linux reads its own window back with a connection of its
// own; the library itself never links X11.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <string>
#include <vector>

#include "examples/common/stored_png.h"
#include "examples/window_demo/demo_platform.h"

namespace velmoor::examples {
namespace {

// The handle carries the X window id itself, not an address to follow. Ids belong to the server,
// so this one also works on the host's separate connection.
Window AsWindow(VelmoorWindowHandle window) { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }

// Opened on first use and kept until the process ends. A failed open is remembered as null and not
// tried again.
Display* HostDisplay() {
  static Display* const display = XOpenDisplay(nullptr);
  return display;
}

}  // namespace

struct DemoSurface::Impl {
  std::vector<uint32_t> pixels;
};

DemoSurface::DemoSurface(int32_t width, int32_t height) : impl_(new Impl{std::vector<uint32_t>(static_cast<size_t>(width) * height)}) {}
DemoSurface::~DemoSurface() = default;
// Empty only for a zero width or height, since a failed allocation throws instead.
bool DemoSurface::ok() const { return !impl_->pixels.empty(); }
uint32_t* DemoSurface::pixels() { return impl_->pixels.data(); }
// The source is the bare pixel array, which carries no size; PresentSurface must be given the same
// width and height as the constructor.
VelmoorDeviceContext DemoSurface::source() const { return impl_->pixels.data(); }

uint32_t PresentSurface(VelmoorWindowHandle window, const DemoSurface& surface, int32_t width, int32_t height, uint32_t bars) {
  return VelmoorRaster_Present(window, surface.source(), nullptr, width, height, bars, 0);
}

void ClientSize(VelmoorWindowHandle window, int32_t& width, int32_t& height) {
  XWindowAttributes attributes{};
  if (HostDisplay() == nullptr || !XGetWindowAttributes(HostDisplay(), AsWindow(window), &attributes)) {
    // A size of 0 x 0 stands for failure. SaveScreenshot relies on it to return before it would
    // use a null display.
    width = height = 0;
    return;
  }
  width = attributes.width;
  height = attributes.height;
}

void SetTitle(VelmoorWindowHandle window, const std::string& title) {
  Display* d = HostDisplay();
  if (d == nullptr) return;
  // Format 8 means byte-sized items, so the length is the title's byte count, not its number of
  // characters.
  XChangeProperty(d, AsWindow(window), XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  // Xlib only queues the change; without the flush the title could wait until a later call on this
  // connection sends it.
  XFlush(d);
}

double Seconds() {
  timespec now{};
  // The monotonic clock does not jump when the system time is set, so differences between two
  // calls stay meaningful.
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool SaveScreenshot(VelmoorWindowHandle window, const std::string& path) {
  int32_t width = 0, height = 0;
  ClientSize(window, width, height);
  if (width < 1 || height < 1) return false;
  XImage* shot =
      XGetImage(HostDisplay(), AsWindow(window), 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (shot == nullptr) return false;
  std::vector<uint32_t> image(static_cast<size_t>(width) * height);
  // XGetPixel deals with the image's byte order and pixel size, which a plain memory copy would
  // not; the mask drops whatever lies above the low 24 bits.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      image[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(XGetPixel(shot, x, y)) & 0xFFFFFFu;
  // Frees the pixel data along with the structure, so it has to follow the copy.
  XDestroyImage(shot);
  return WritePng(path, image.data(), width, height);
}

const VelmoorChar16* DemoTitle() { return u"Velmoor window demo"; }

}  // namespace velmoor::examples
