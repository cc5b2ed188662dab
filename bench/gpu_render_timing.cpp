// Bring-up and steady-frame time of VelmoorGpu_RenderCommands for a
// 1920 x 1080 surface with 10,000 small rectangles, against
// VelmoorRaster_RenderCommands on the same commands. A plain timing program
// for figures under Wine (Direct3D 12 on the software Vulkan device):
//
//   gpu_render_timing.exe [frames] [bring-ups]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

double MillisecondsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

struct Figures {
  double median;
  double minimum;
};

// Taking the list by value lets the sort leave the caller's order alone. The list must hold at
// least one time, which the clamps in main ensure. An even count gives the upper of the two middle
// values: 200 times give times[100], the 101st smallest.
Figures Summarise(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.front()};
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is no number, and the clamp turns that, or a negative count, into
  // 1, so no list given to Summarise is empty.
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const int bringUps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const std::vector<VelmoorDrawCommand> commands = SmallRectangles();
  const uint64_t budget = velmoor::bench::kFrameBudget;
  std::vector<uint32_t> gpuPixels(size_t{kFrameWidth} * kFrameHeight);
  std::vector<uint32_t> cpuPixels(size_t{kFrameWidth} * kFrameHeight);

  auto renderOnGpu = [&] {
    return VelmoorGpu_RenderCommands(commands.data(), kFrameCommandCount, kFrameWidth, kFrameHeight, kFrameBackground, gpuPixels.data(),
                                     budget);
  };
  // The closing 1 makes the CPU renderer clear to the background first, as the GPU frame does.
  // Without it the times would cover different work.
  auto renderOnCpu = [&] {
    return VelmoorRaster_RenderCommands(cpuPixels.data(), kFrameWidth, kFrameHeight, commands.data(), kFrameCommandCount, kFrameBackground,
                                        1);
  };

  // The process's first bring-up also loads the drivers; later ones after a
  // trim are what a host pays each time it gives the context back.
  std::vector<double> bringUpTimes;
  double firstBringUp = 0;
  // The bound is inclusive because round 0 is kept apart: 5 bring-ups take 6 renders, one into
  // firstBringUp and five into bringUpTimes.
  for (int round = 0; round <= bringUps; ++round) {
    const Clock::time_point start = Clock::now();
    if (const uint32_t result = renderOnGpu(); result != VELMOOR_OK) {
      std::fprintf(stderr, "GPU render failed: %u\n", static_cast<unsigned>(result));
      return 1;
    }
    const double elapsed = MillisecondsSince(start);
    if (round == 0)
      firstBringUp = elapsed;
    else
      bringUpTimes.push_back(elapsed);
    // The last round leaves the context alive, so the first steady frame below doesn't pay for a
    // bring-up.
    if (round < bringUps) VelmoorGpu_TrimRenderContext();
  }

  std::vector<double> gpuTimes, cpuTimes;
  // Taking turns frame by frame lets a slow spell of the machine fall on both lists rather than on
  // one renderer's figures alone.
  for (int frame = 0; frame < frames; ++frame) {
    Clock::time_point start = Clock::now();
    renderOnGpu();
    gpuTimes.push_back(MillisecondsSince(start));
    start = Clock::now();
    renderOnCpu();
    cpuTimes.push_back(MillisecondsSince(start));
  }
  // Compares the images of the last frame, pixel by pixel with no tolerance.
  const bool same = gpuPixels == cpuPixels;

  const Figures bringUp = Summarise(bringUpTimes);
  const Figures gpu = Summarise(gpuTimes);
  const Figures cpu = Summarise(cpuTimes);
  std::printf("%u x %u, %u rectangles, %d frames, %d bring-ups after a trim\n", kFrameWidth, kFrameHeight, kFrameCommandCount, frames,
              bringUps);
  std::printf("first bring-up in the process (first render) %9.2f ms\n", firstBringUp);
  std::printf("bring-up after a trim (first render)   median %9.2f ms  min %9.2f ms\n", bringUp.median, bringUp.minimum);
  std::printf("steady GPU frame                        median %9.3f ms  min %9.3f ms\n", gpu.median, gpu.minimum);
  std::printf("CPU renderer, same commands             median %9.3f ms  min %9.3f ms\n", cpu.median, cpu.minimum);
  // Below 1 the GPU is faster: medians of 4 ms and 8 ms print 0.50.
  std::printf("GPU / CPU steady frame                  %.2f (median)\n", gpu.median / cpu.median);
  std::printf("bring-up after a trim / CPU frame       %.1f (median)\n", bringUp.median / cpu.median);
  std::printf("images identical: %s\n", same ? "yes" : "NO");
  // The exit code tells a script the outcome: 0 for equal images, 2 for differing ones, 1 for a
  // failed bring-up render.
  return same ? 0 : 2;
}
