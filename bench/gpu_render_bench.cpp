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

#include "bench/gpu_frame_workload.h"
#include "velmoor/gpu.h"
#include "velmoor/raster.h"

namespace {

using velmoor::bench::kFrameBackground;
using velmoor::bench::kFrameCommandCount;
using velmoor::bench::kFrameHeight;
using velmoor::bench::kFrameWidth;
using velmoor::bench::SmallRectangles;

using Clock = std::chrono::steady_clock;

struct Frame {
  std::vector<VelmoorDrawCommand> commands = SmallRectangles();
  std::vector<uint32_t> gpu = std::vector<uint32_t>(size_t{kFrameWidth} * kFrameHeight);
  std::vector<uint32_t> cpu = std::vector<uint32_t>(size_t{kFrameWidth} * kFrameHeight);

  bool RenderGpu() {
    return VelmoorGpu_RenderCommands(commands.data(), kFrameCommandCount, kFrameWidth, kFrameHeight, kFrameBackground, gpu.data(),
                                     velmoor::bench::kFrameBudget) == VELMOOR_OK;
  }
  void RenderCpu() {
    VelmoorRaster_RenderCommands(cpu.data(), kFrameWidth, kFrameHeight, commands.data(), kFrameCommandCount, kFrameBackground, 1);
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
