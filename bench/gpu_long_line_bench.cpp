// Lines of 2e9 steps through VelmoorGpu_RenderCommands on 64 x 64: what
// each adds to a frame of one small rectangle. Counters:
//   per_line_us  (frame time - the rectangle's frame time) / lines
//   base_ms      the rectangle's frame alone, measured alongside
// Across: from x = -1e9 to 1e9 over the surface; their wrapped points stay
// by x = -1e9 and draw nothing. From the surface: from a point on it to
// 2e9 steps away; their wrapped points stay within pixels of the start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "velmoor/gpu.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kSize = 64;
constexpr int kLines = 1000;

std::vector<VelmoorDrawCommand> LongLines(bool fromTheSurface) {
  std::vector<VelmoorDrawCommand> lines{{VELMOOR_DRAW_RECT, 30, 30, 4, 4, 0xFFFFFF, 0}};
  uint32_t state = 77;
  auto next = [&state](uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int32_t>((state >> 8) % range);
  };
  for (int i = 0; i < kLines; ++i) {
    const int32_t y1 = next(kSize), y2 = next(kSize);
    VelmoorDrawCommand c{VELMOOR_DRAW_LINE, -1000000000, y1, 1000000000, y2, 0x00FF00u + static_cast<uint32_t>(i), 1 + next(3)};
    if (fromTheSurface) {
      c.x1 = next(kSize);
      c.x2 = c.x1 + 2000000000 - next(1000);
      c.y2 = c.y1 - 1000000000 + next(2000) * 1000000;
    }
    lines.push_back(c);
  }
  return lines;
}

double FrameMilliseconds(const std::vector<VelmoorDrawCommand>& commands, std::vector<uint32_t>& pixels) {
  const auto count = static_cast<uint32_t>(commands.size());
  const auto start = Clock::now();
  const uint32_t result = VelmoorGpu_RenderCommands(commands.data(), count, kSize, kSize, 0x101010, pixels.data(), 1 << 26);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return result == VELMOOR_OK ? ms : -1;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times.empty() ? 0 : times[times.size() / 2];
}

void BM_LongLines(benchmark::State& state, bool fromTheSurface) {
  const std::vector<VelmoorDrawCommand> lines = LongLines(fromTheSurface);
  const std::vector<VelmoorDrawCommand> base(lines.begin(), lines.begin() + 1);
  std::vector<uint32_t> pixels(kSize * kSize);
  if (FrameMilliseconds(lines, pixels) < 0) {
    state.SkipWithError("no GPU render");
    return;
  }
  std::vector<double> ours, alone;
  for (auto _ : state) {
    ours.push_back(FrameMilliseconds(lines, pixels));
    state.PauseTiming();
    alone.push_back(FrameMilliseconds(base, pixels));
    state.ResumeTiming();
  }
  state.counters["base_ms"] = Median(alone);
  state.counters["per_line_us"] = (Median(ours) - Median(alone)) * 1000 / kLines;
}
BENCHMARK_CAPTURE(BM_LongLines, across, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LongLines, from_the_surface, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
