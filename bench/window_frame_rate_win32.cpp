// Frames per second of the window's frame loop: VelmoorRaster_BeginFrame and
// VelmoorRaster_Present of a host image held in a DIB section, in the
// configurations hosts use. A plain timing program, for figures under Wine:
//
//   window_frame_rate.exe [frames]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "bench/timing.h"
#include "tests/support/dib_surface_win32.h"
#include "velmoor/raster.h"

namespace {

using velmoor::bench::Seconds;

// Runs `frames` frames and prints frames and copies per second.
void Measure(const char* name, HWND window, int32_t imageWidth, int32_t imageHeight, int32_t paced, int32_t clear, int frames) {
  velmoor::test::DibSurface image(imageWidth, imageHeight);
  image.Fill([imageWidth](int32_t x, int32_t y) { return static_cast<uint32_t>(y * imageWidth + x) * 2654435761u >> 8; });
  HDC target = GetDC(window);
  VelmoorRaster_SetPresentationMode(paced);
  for (int i = 0; i < 10; ++i) {
    VelmoorRaster_BeginFrame();
    VelmoorRaster_Present(target, image.dc(), image.pixels(), imageWidth, imageHeight, 0x00101820u, 0);
  }
  const double start = Seconds();
  for (int i = 0; i < frames; ++i) {
    VelmoorRaster_BeginFrame();
    // A host writes its frame into the DIB; GDI must be done reading it.
    GdiFlush();
    image.pixels()[i % (imageWidth * imageHeight)] = static_cast<uint32_t>(i);
    VelmoorRaster_Present(target, image.dc(), image.pixels(), imageWidth, imageHeight, 0x00101820u, clear);
  }
  const double elapsed = Seconds() - start;
  ReleaseDC(window, target);
  std::printf("%-52s %9.1f frames/s  (%d frames in %.3f s)\n", name, frames / elapsed, frames, elapsed);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  const auto window = static_cast<HWND>(VelmoorRaster_CreateWindow(1280, 720, L"window_frame_rate"));
  if (window == nullptr) {
    std::fprintf(stderr, "window_frame_rate: no window\n");
    return 1;
  }
  Measure("640x360 stretched into 1280x720, unpaced", window, 640, 360, 0, 0, frames);
  Measure("640x360 stretched into 1280x720, unpaced, clear", window, 640, 360, 0, 1, frames);
  Measure("1280x720 unscaled (BitBlt), unpaced", window, 1280, 720, 0, 0, frames);
  Measure("320x240 stretched into 1280x720 (letterboxed), unpaced", window, 320, 240, 0, 0, frames);
  Measure("640x360 stretched into 1280x720, paced (<= 240 copies/s)", window, 640, 360, 1, 0, frames);
  VelmoorRaster_DestroyWindow();
  return 0;
}
