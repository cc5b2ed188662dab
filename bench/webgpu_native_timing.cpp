// The native half of the WebGPU benchmark (bench/web/webgpu_bench.mjs), which
// runs the same frames on the package's GPU module in headless Chromium:
//
//   webgpu_native_timing ROUNDS FILE...
//       each FILE a render request as the WebGPU tests write it (tests/js/
//       gpu_oracle.cpp; call 1, RenderCommands); prints one line per file:
//       the seconds of each of ROUNDS calls of VelmoorGpu_RenderCommands and
//       then of VelmoorRaster_RenderCommands (cleared first) into one buffer.
//       The first GPU call brings the context up and is not counted.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench/timing.h"
#include "velmoor/gpu.h"
#include "velmoor/raster.h"

namespace {

using velmoor::bench::Seconds;

bool ReadRequest(const char* name, std::vector<int32_t>& words) {
  std::ifstream in(name, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  words.resize(bytes.size() / 4);
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(words.size() * 4), reinterpret_cast<char*>(words.data()));
  return words.size() >= 12 && words[0] == 1 && words[6] >= 0 && words.size() >= 12 + static_cast<size_t>(words[6]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: webgpu_native_timing ROUNDS FILE...\n");
    return 2;
  }
  const int rounds = std::max(1, std::atoi(argv[1]));
  std::vector<int32_t> r;
  std::vector<uint32_t> pixels;
  for (int file = 2; file < argc; ++file) {
    if (!ReadRequest(argv[file], r)) return 2;
    const auto width = static_cast<uint32_t>(r[1]), height = static_cast<uint32_t>(r[2]), background = static_cast<uint32_t>(r[3]);
    const auto* commands = reinterpret_cast<const VelmoorDrawCommand*>(r.data() + 12);
    const auto count = static_cast<uint32_t>(r[6] / 7);
    const uint64_t budget = UINT64_MAX;
    pixels.assign(size_t{width} * height, 0);
    if (VelmoorGpu_RenderCommands(commands, count, width, height, background, pixels.data(), budget) != 0) return 3;
    for (int i = 0; i < rounds; ++i) {
      const double start = Seconds();
      if (VelmoorGpu_RenderCommands(commands, count, width, height, background, pixels.data(), budget) != 0) return 3;
      std::printf("%s%.9f", i == 0 ? "" : " ", Seconds() - start);
    }
    for (int i = 0; i < rounds; ++i) {
      const double start = Seconds();
      if (VelmoorRaster_RenderCommands(pixels.data(), static_cast<int32_t>(width), static_cast<int32_t>(height), commands,
                                       static_cast<int32_t>(count), background, 1) != 0)
        return 3;
      std::printf(" %.9f", Seconds() - start);
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  return 0;
}
