// Commands a GPU frame keeps off the GPU: the scan that picks them, and the
// drawing of thick lines on the CPU.
//
// BM_ThickLines: thick lines kept off the GPU and drawn on the CPU, against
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
//
// BM_WithholdScan: the scan alone over a million small commands on
// 1920 x 1080 (4 in 10 rectangles 8 x 8, 3 discs of diameter 15, 3 lines of
// some 50 steps, 3 wide), none of which is withheld: a hardware device's rule,
// and the software device's with its loop limit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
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

void BM_WithholdScan(benchmark::State& state, bool loopLimit) {
  constexpr uint32_t kWidth = 1920, kHeight = 1080, kCount = 1000000;
  std::mt19937 random(1);
  std::vector<velmoor::DrawCommand> commands(kCount);
  for (uint32_t i = 0; i < kCount; ++i) {
    const auto x = static_cast<int32_t>(random() % kWidth), y = static_cast<int32_t>(random() % kHeight);
    if (i % 10 < 4) {
      commands[i] = {VELMOOR_DRAW_RECT, x, y, 8, 8, 0xFF, 0};
    } else if (i % 10 < 7) {
      commands[i] = {VELMOOR_DRAW_DISC, x, y, 15, 0, 0xFF, 0};
    } else {
      commands[i] = {VELMOOR_DRAW_LINE, x, y, x + 50 - static_cast<int32_t>(random() % 100), y + 30, 0xFF, 3};
    }
  }
  std::vector<velmoor::DrawCommand> uploaded = commands;
  std::vector<uint32_t> indices(velmoor::kListedWithheldCommands);
  velmoor::WithholdRule rule{kWidth, kHeight, loopLimit ? velmoor::LoopLimit{65535, 8} : velmoor::LoopLimit{}, {kHeight, 1}};
  rule.workPerThread = velmoor::kHardwareWorkPerThread;
  for (auto _ : state) {
    const velmoor::WithheldCommands withheld = velmoor::WithholdCommands(commands.data(), uploaded.data(), kCount, rule, indices);
    benchmark::DoNotOptimize(withheld.count);
  }
}
BENCHMARK_CAPTURE(BM_WithholdScan, hardware, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WithholdScan, software_loop_limit, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
