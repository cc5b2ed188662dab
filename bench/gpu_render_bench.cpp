// VelmoorGpu_RenderCommands on Vulkan against VelmoorRaster_RenderCommands
// (clear included) on the same 10,000 non-overlapping small rectangles over
// 1920 x 1080, in one run. Counters:
//   cpu_ms     the CPU renderer's time for the same frame, measured alongside
//   gpu_vs_cpu our time / the CPU renderer's time
// BringUp trims the render context before every render, so each iteration
// is a whole first render: instance, device, shader compilation, pipelines,
// buffers and the first (JIT-compiling) dispatches of a software device.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "velmoor/gpu.h"
#include "velmoor/raster.h"

namespace {

constexpr uint32_t kWidth = 1920;
constexpr uint32_t kHeight = 1080;
constexpr uint32_t kCommandCount = 10000;
constexpr uint32_t kBackground = 0x101820;
constexpr uint64_t kBudget = uint64_t{kCommandCount} * 28 + 8ull * kWidth * kHeight;

using Clock = std::chrono::steady_clock;

// Rectangles of 2..12 pixels, one per cell of a 15 x 13 grid, so none
// overlap and both renderers give the same image.
std::vector<VelmoorDrawCommand> SmallRectangles() {
  std::vector<VelmoorDrawCommand> commands;
  uint32_t state = 12345;
  auto next = [&state](uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % range;
  };
  constexpr uint32_t kColumns = kWidth / 15;
  for (uint32_t i = 0; i < kCommandCount; ++i) {
    const int32_t x = static_cast<int32_t>(i % kColumns * 15 + next(3));
    const int32_t y = static_cast<int32_t>(i / kColumns * 13 + next(2));
    commands.push_back({VELMOOR_DRAW_RECT, x, y, static_cast<int32_t>(2 + next(11)), static_cast<int32_t>(2 + next(11)), next(0x1000000), 0});
  }
  return commands;
}

struct Frame {
  std::vector<VelmoorDrawCommand> commands = SmallRectangles();
  std::vector<uint32_t> gpu = std::vector<uint32_t>(size_t{kWidth} * kHeight);
  std::vector<uint32_t> cpu = std::vector<uint32_t>(size_t{kWidth} * kHeight);

  bool RenderGpu() {
    return VelmoorGpu_RenderCommands(commands.data(), kCommandCount, kWidth, kHeight, kBackground, gpu.data(), kBudget) == VELMOOR_OK;
  }
  void RenderCpu() {
    VelmoorRaster_RenderCommands(cpu.data(), kWidth, kHeight, commands.data(), kCommandCount, kBackground, 1);
    benchmark::ClobberMemory();
  }
};

double MillisecondsOf(Frame& frame, void (Frame::*render)()) {
  const auto start = Clock::now();
  (frame.*render)();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The median of the CPU renderer's times, taken between our iterations.
double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times.empty() ? 0 : times[times.size() / 2];
}

void Report(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& cpu) {
  const double cpuMs = Median(cpu);
  state.counters["cpu_ms"] = cpuMs;
  state.counters["gpu_vs_cpu"] = cpuMs > 0 ? Median(ours) / cpuMs : 0;
}

void BM_BringUp(benchmark::State& state) {
  Frame frame;
  std::vector<double> ours, cpu;
  for (auto _ : state) {
    state.PauseTiming();
    VelmoorGpu_TrimRenderContext();
    cpu.push_back(MillisecondsOf(frame, &Frame::RenderCpu));
    state.ResumeTiming();
    const auto start = Clock::now();
    if (!frame.RenderGpu()) {
      state.SkipWithError("no GPU render");
      break;
    }
    ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  Report(state, ours, cpu);
}
BENCHMARK(BM_BringUp)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_SteadyFrame(benchmark::State& state) {
  Frame frame;
  if (!frame.RenderGpu()) {
    state.SkipWithError("no GPU render");
    return;
  }
  frame.RenderCpu();
  if (frame.gpu != frame.cpu) {
    state.SkipWithError("the renderers disagree");
    return;
  }
  std::vector<double> ours, cpu;
  for (auto _ : state) {
    const auto start = Clock::now();
    frame.RenderGpu();
    ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    state.PauseTiming();
    cpu.push_back(MillisecondsOf(frame, &Frame::RenderCpu));
    state.ResumeTiming();
  }
  Report(state, ours, cpu);
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
