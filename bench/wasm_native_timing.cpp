// The native half of the WebAssembly benchmark (bench/web/wasm_bench.mjs),
// which runs it and the package side by side, round by round:
//
//   wasm_native_timing raster ROUNDS < requests
//       each request as js/test's raster oracle reads it (tests/js/
//       raster_oracle.cpp), or a header alone whose call is 0: the request
//       before it once more. Prints one line per request as soon as it is
//       done: the seconds of each of ROUNDS calls of the export into one
//       buffer. The benchmark keeps it running and alternates it with the
//       module, request by request.
//   wasm_native_timing tags FILE QUERY K ROUNDS
//       the seconds of each of ROUNDS queries of FILE by the processor
//       engine (VelmoorGpu_SearchTagFiles, as velmoor-tags query --engine
//       cpu calls it) on one thread
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "velmoor/gpu.h"
#include "velmoor/raster.h"

namespace {

using velmoor::bench::Seconds;

int TimeRaster(int rounds) {
  int32_t r[12] = {};
  std::vector<uint32_t> pixels;
  std::vector<int32_t> extra;
  int32_t next[12];
  while (std::fread(next, sizeof next[0], 12, stdin) == 12) {
    if (next[0] != 0) {
      std::copy(std::begin(next), std::end(next), std::begin(r));
      if (r[1] < 1 || r[2] < 1 || r[1] > 16384 || r[2] > 16384 || r[11] < 0) return 2;
      extra.resize(static_cast<size_t>(r[11]));
      if (!extra.empty() && std::fread(extra.data(), sizeof(int32_t), extra.size(), stdin) != extra.size()) return 2;
      pixels.assign(static_cast<size_t>(r[1]) * static_cast<size_t>(r[2]), static_cast<uint32_t>(r[3]));
    } else if (pixels.empty()) {
      return 2;
    }
    const auto u = [&r](int i) { return static_cast<uint32_t>(r[i]); };
    const auto* commands = reinterpret_cast<const VelmoorDrawCommand*>(extra.data());
    const auto count = static_cast<int32_t>(extra.size() / 7);
    for (int i = 0; i < rounds; ++i) {
      const double start = Seconds();
      uint32_t result = 0;
      switch (r[0]) {
        case 1:
          result = VelmoorRaster_RenderCommands(pixels.data(), r[1], r[2], commands, count, u(4), r[5]);
          break;
        case 2:
          result = VelmoorRaster_Starfield(pixels.data(), r[1], r[2], u(4), u(5) + static_cast<uint32_t>(i), u(6), u(8), r[9]);
          break;
        case 3:
          result = VelmoorRaster_RectField(pixels.data(), r[1], r[2], u(4), u(5) + static_cast<uint32_t>(i), u(6), u(7), u(8), r[9]);
          break;
        case 4:
          result = VelmoorRaster_Swarm(pixels.data(), r[1], r[2], u(4), u(5) + static_cast<uint32_t>(i), u(6), u(8), r[9]);
          break;
        case 5:
          result = VelmoorRaster_Particles(pixels.data(), r[1], r[2], u(4), r[5] + i, u(6), u(7), u(8), r[9]);
          break;
        default:
          return 2;
      }
      std::printf("%s%.9f", i == 0 ? "" : " ", Seconds() - start);
      if (result != 0) return 3;
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  return 0;
}

int TimeTags(const std::string& file, uint64_t query, uint32_t k, int rounds) {
  // The path as the export takes it (the benchmark's names are ASCII).
  std::vector<VelmoorChar16> path(file.begin(), file.end());
  path.push_back(0);
  const VelmoorChar16* paths[] = {path.data()};
  std::vector<VelmoorTagHit> hits(k);
  for (int i = 0; i < rounds; ++i) {
    uint32_t found = 0;
    const double start = Seconds();
    const uint32_t result = VelmoorGpu_SearchTagFiles(paths, 1, query, k, 1, hits.data(), &found, nullptr);
    const double seconds = Seconds() - start;
    if (result != VELMOOR_OK) {
      std::fprintf(stderr, "wasm_native_timing: VelmoorGpu_SearchTagFiles returned %u\n", result);
      return 3;
    }
    std::printf("%s%.9f", i == 0 ? "" : " ", seconds);
  }
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "raster" && argc == 3) return TimeRaster(std::atoi(argv[2]));
  if (what == "tags" && argc == 6)
    return TimeTags(argv[2], std::strtoull(argv[3], nullptr, 0), static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 0)),
                    std::atoi(argv[5]));
  std::fprintf(stderr, "usage: wasm_native_timing raster ROUNDS < requests | tags FILE QUERY K ROUNDS\n");
  return 2;
}
