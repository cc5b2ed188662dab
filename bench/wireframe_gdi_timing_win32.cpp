// Time per frame of the wireframe scenes through GDI on a 1920 x 1080 memory
// device context (a DIB section), and of the first cube field of the process,
// which fills the cube table. A plain timing program, for figures under Wine:
//
//   wireframe_gdi_timing.exe [frames]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "bench/timing.h"
#include "tests/support/dib_surface_win32.h"
#include "velmoor/raster.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

using velmoor::bench::Seconds;

template <typename Frame>
void Report(const char* what, int frames, Frame frame) {
  const double start = Seconds();
  for (int i = 0; i < frames; ++i) {
    if (frame(i) != VELMOOR_OK) {
      std::printf("%-44s failed at frame %d\n", what, i);
      return;
    }
  }
  const double perFrame = (Seconds() - start) / frames;
  std::printf("%-44s %9.3f ms/frame %8.1f frames/s\n", what, perFrame * 1e3, 1.0 / perFrame);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  if (frames < 1) return 2;

  velmoor::test::DibSurface surface(kWidth, kHeight);
  if (!surface.ok()) return 1;
  HDC dc = surface.dc();
  uint32_t* pixels = surface.pixels();

  const double fillStart = Seconds();
  const uint32_t first = VelmoorRaster_CubeField(dc, kWidth, kHeight, 256, 0, 0xFFFFFF);
  std::printf("%-44s %9.3f ms (result %u)\n", "first CubeField 256 (fills the cube table)", (Seconds() - fillStart) * 1e3, first);

  Report("CubeField 256 cubes", frames, [&](int i) { return VelmoorRaster_CubeField(dc, kWidth, kHeight, 256, i, 0xFFFFFF); });
  Report("Grid 4096 x 4096, cells 1 (whole DC covered)", frames,
         [&](int i) { return VelmoorRaster_Grid(dc, -(i & 1), 0, 4096, 4096, 1, 1, 0x40C0FF); });
  Report("Grid 4096 x 4096, cells 16 (mostly clipped)", frames,
         [&](int i) { return VelmoorRaster_Grid(dc, -(i & 15), 0, 4096, 4096, 16, 16, 0x40C0FF); });
  Report("StarfieldCubeField 2000 stars, 256 cubes", frames, [&](int i) {
    return VelmoorRaster_StarfieldCubeField(pixels, dc, kWidth, kHeight, 2000, static_cast<uint32_t>(i), 0xFFFFFF, 256, i, 0x7FDBFF,
                                            0x000010, 1);
  });
  std::printf("(%d frames each)\n", frames);

  return 0;
}
