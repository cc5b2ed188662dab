// Thick lines that a GPU frame keeps off the GPU and draws on the CPU, against
// VelmoorRaster_RenderCommands drawing the same commands, in one run, on
// 16384 x 16384. Each workload is timed three ways, alternately, and the
// counters are medians over the rounds:
//   withheld_ms  the frame's CPU drawing of its withheld commands alone (the
//                scan that picks them, then the drawing; no clear, no GPU)
//   cpu_ms       the CPU renderer drawing the same commands (no clear)
//   vs_cpu       cpu_ms / withheld_ms: at least 1 is the goal
//   frame_ms     the whole VelmoorGpu_RenderCommands call on this machine's
//                device (clear, banded draw, readback and the CPU's part)
//   base_ms      the same frame with one small rectangle instead of the lines
//   cores        std::thread::hardware_concurrency()
// The withheld commands are those of a device with the software device's loop
// limit and a hardware device's work limit per GPU thread alike: every line
// here is over both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "gpu/render/band_plan.h"
#include "gpu/render/frame_plan.h"
#include "gpu/render/withheld_commands.h"
#include "velmoor/gpu.h"
#include "velmoor/raster.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kSize = 16384;
constexpr uint32_t kBackground = 0x101010;

VelmoorDrawCommand Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, uint32_t color) {
  return {VELMOOR_DRAW_LINE, x1, y1, x2, y2, color, width};
}

std::vector<VelmoorDrawCommand> WideSlantedLines() {
  std::vector<VelmoorDrawCommand> lines;
  for (int32_t i = 0; i < 100; ++i) lines.push_back(Line(-5000 + 100 * i, 0, 20000 + 100 * i, 16383, 2001, 0x00FF00u + i));
  return lines;
}

std::vector<VelmoorDrawCommand> ManyMediumLines() {
  std::vector<VelmoorDrawCommand> lines;
  for (int32_t i = 0; i < 1000; ++i) lines.push_back(Line(0, 7 * i, 16383, 9000 + 7 * i, 51, 0x0000FFu + 256u * (i % 200)));
  return lines;
}

std::vector<VelmoorDrawCommand> OneVeryWideLine() { return {Line(100, 200, 16000, 15000, 4000, 0xFF8000)}; }

velmoor::WithholdRule RuleOfTheFrame() {
  velmoor::WithholdRule rule{kSize, kSize, {65535, 8}, velmoor::PlanBands(kSize, kSize, velmoor::kSmallestViewBytes)};
  rule.workPerThread = velmoor::kHardwareWorkPerThread;
  return rule;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times.empty() ? 0 : times[times.size() / 2];
}

template <typename Work>
double MillisecondsOf(Work&& work) {
  const auto start = Clock::now();
  work();
  benchmark::ClobberMemory();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_ThickLines(benchmark::State& state, std::vector<VelmoorDrawCommand> (*workload)()) {
  const std::vector<VelmoorDrawCommand> commands = workload();
  const auto count = static_cast<uint32_t>(commands.size());
  const auto* drawCommands = reinterpret_cast<const velmoor::DrawCommand*>(commands.data());
  std::vector<uint32_t> pixels(size_t{kSize} * kSize, kBackground);
  std::vector<velmoor::DrawCommand> uploaded(drawCommands, drawCommands + count);
  std::vector<uint32_t> indices(velmoor::kListedWithheldCommands);
  const velmoor::WithholdRule rule = RuleOfTheFrame();
  const uint64_t budget = uint64_t{count} * 28 + uint64_t{8} * kSize * kSize;
  const VelmoorDrawCommand dot{VELMOOR_DRAW_RECT, 10, 10, 2, 2, 0xFFFFFF, 0};

  std::vector<double> withheld, cpu, frame, base;
  for (auto _ : state) {
    withheld.push_back(MillisecondsOf([&] {
      const velmoor::WithheldCommands kept = velmoor::WithholdCommands(drawCommands, uploaded.data(), count, rule, indices);
      velmoor::DrawWithheldCommands(kept, drawCommands, count, rule, pixels.data());
    }));
    cpu.push_back(MillisecondsOf([&] { VelmoorRaster_RenderCommands(pixels.data(), kSize, kSize, commands.data(), count, 0, 0); }));
    frame.push_back(MillisecondsOf([&] {
      if (VelmoorGpu_RenderCommands(commands.data(), count, kSize, kSize, kBackground, pixels.data(), budget) != VELMOOR_OK)
        state.SkipWithError("no GPU render");
    }));
    base.push_back(MillisecondsOf([&] { VelmoorGpu_RenderCommands(&dot, 1, kSize, kSize, kBackground, pixels.data(), budget); }));
  }
  state.counters["withheld_ms"] = Median(withheld);
  state.counters["cpu_ms"] = Median(cpu);
  state.counters["vs_cpu"] = Median(cpu) / Median(withheld);
  state.counters["frame_ms"] = Median(frame);
  state.counters["base_ms"] = Median(base);
  state.counters["cores"] = std::thread::hardware_concurrency();
}

// Each iteration is one round of all four timings; the figures are their medians.
BENCHMARK_CAPTURE(BM_ThickLines, 100_lines_width_2001, WideSlantedLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_ThickLines, 1000_lines_width_51, ManyMediumLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_ThickLines, 1_line_width_4000, OneVeryWideLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
