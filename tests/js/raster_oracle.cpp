// The native library's answers for the JavaScript package's differential
// tests (js/test/differential.test.js): reads requests from stdin, draws each
// with VelmoorRaster's exports into a fresh buffer and writes the result and
// the pixels to stdout.
//
// Request: 12 little-endian int32 words, then `words` more.
//   0 call (1 RenderCommands, 2 Starfield, 3 RectField, 4 Swarm, 5 Particles)
//   1 width  2 height  3 the buffer's content before the call
//   4..9 the call's arguments after (pixels, width, height):
//        RenderCommands: background, clear (the commands are the extra words)
//        scenes: count, frame, colorA (or color), colorB, background, clear
//   10 unused  11 words
// Answer: the result as a uint32, then width x height uint32 pixels.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "velmoor/raster.h"

namespace {

bool ReadWords(int32_t* into, size_t count) { return std::fread(into, sizeof(int32_t), count, stdin) == count; }

uint32_t Draw(const int32_t* r, std::vector<uint32_t>& pixels, const std::vector<int32_t>& extra) {
  const int32_t width = r[1], height = r[2];
  const auto u = [r](int i) { return static_cast<uint32_t>(r[i]); };
  uint32_t* p = pixels.data();
  switch (r[0]) {
    case 1: {
      const auto* commands = reinterpret_cast<const VelmoorDrawCommand*>(extra.data());
      const VelmoorDrawCommand none{};
      return VelmoorRaster_RenderCommands(p, width, height, extra.empty() ? &none : commands, static_cast<int32_t>(extra.size() / 7), u(4),
                                          r[5]);
    }
    case 2:
      return VelmoorRaster_Starfield(p, width, height, u(4), u(5), u(6), u(8), r[9]);
    case 3:
      return VelmoorRaster_RectField(p, width, height, u(4), u(5), u(6), u(7), u(8), r[9]);
    case 4:
      return VelmoorRaster_Swarm(p, width, height, u(4), u(5), u(6), u(8), r[9]);
    case 5:
      return VelmoorRaster_Particles(p, width, height, u(4), r[5], u(6), u(7), u(8), r[9]);
    default:
      return 0xFFFFFFFFu;
  }
}

}  // namespace

int main() {
  int32_t request[12];
  std::vector<uint32_t> pixels;
  std::vector<int32_t> extra;
  while (ReadWords(request, 12)) {
    const int32_t width = request[1], height = request[2];
    if (width < 1 || height < 1 || width > 16384 || height > 16384 || request[11] < 0) return 2;
    extra.resize(static_cast<size_t>(request[11]));
    if (!extra.empty() && !ReadWords(extra.data(), extra.size())) return 2;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), static_cast<uint32_t>(request[3]));
    const uint32_t result = Draw(request, pixels, extra);
    std::fwrite(&result, sizeof result, 1, stdout);
    std::fwrite(pixels.data(), sizeof(uint32_t), pixels.size(), stdout);
  }
  return 0;
}
