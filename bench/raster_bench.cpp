// VelmoorRaster's CPU renderer and pixel scenes against references measured
// in the same run. Each benchmark times the export in Google Benchmark's
// loop, then times it again alternately with its reference and reports
// the ratio as a counter:
//   vs_memset  memset time / our time over the same bytes or runs (goal >= 0.9)
//   vs_visible time of the line's visible part alone / our time
//   in_clears  our time / one clear of the same buffer (scenes)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "velmoor/raster.h"

namespace {

constexpr uint32_t kInk = 0x00123456;

// Seconds per call, from enough calls to fill about 20 ms.
template <typename Fn>
double SecondsPerCall(Fn& fn) {
  using Clock = std::chrono::steady_clock;
  fn();
  for (size_t calls = 1;; calls *= 2) {
    const auto start = Clock::now();
    for (size_t i = 0; i < calls; ++i) {
      fn();
      benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (seconds > 0.02) return seconds / static_cast<double>(calls);
  }
}

// The best of five alternating rounds of each, so both see the same machine.
template <typename Ours, typename Reference>
double BestRatio(Ours& ours, Reference& reference) {
  double best = 1e300, bestReference = 1e300;
  for (int round = 0; round < 5; ++round) {
    best = std::min(best, SecondsPerCall(ours));
    bestReference = std::min(bestReference, SecondsPerCall(reference));
  }
  return bestReference / best;
}

template <typename Ours>
void TimeLoop(benchmark::State& state, Ours& ours) {
  for (auto _ : state) {
    ours();
    benchmark::ClobberMemory();
  }
}

struct Surface {
  int32_t width, height;
  std::vector<uint32_t> pixels;
  Surface(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {
    benchmark::DoNotOptimize(pixels.data());
  }
  uint32_t* data() { return pixels.data(); }
};

// Runs of pixels as (first index, length), for the memset references.
struct Run {
  size_t first, length;
};

void AddRun(std::vector<Run>& runs, const Surface& s, int64_t x0, int64_t x1, int64_t y) {  // [x0, x1) of row y, clipped
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, s.width);
  if (y < 0 || y >= s.height || x0 >= x1) return;
  runs.push_back({static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x0), static_cast<size_t>(x1 - x0)});
}

// The rows each primitive writes, by the renderer's rules.
void RectRuns(std::vector<Run>& runs, const Surface& s, const VelmoorDrawCommand& c) {
  for (int64_t y = c.y1; y < int64_t{c.y1} + c.y2; ++y) AddRun(runs, s, c.x1, int64_t{c.x1} + c.x2, y);
}
void DiscRuns(std::vector<Run>& runs, const Surface& s, const VelmoorDrawCommand& c) {
  const int64_t r = c.x2 / 2, cx = c.x1 + r, cy = c.y1 + r;
  for (int64_t y = c.y1; y < int64_t{c.y1} + c.x2; ++y) {
    const int64_t t = r * r - (y - cy) * (y - cy);
    if (t < 0) continue;
    const auto hw = static_cast<int64_t>(std::sqrt(static_cast<double>(t)));
    AddRun(runs, s, cx - hw, cx + hw + 1, y);
  }
}
void LineRuns(std::vector<Run>& runs, const Surface& s, const VelmoorDrawCommand& c) {
  const int64_t adx = std::abs(int64_t{c.x2} - c.x1), ady = std::abs(int64_t{c.y2} - c.y1);
  const int64_t sx = c.x1 < c.x2 ? 1 : -1, sy = c.y1 < c.y2 ? 1 : -1, rad = c.width > 0 ? c.width / 2 : 0;
  int64_t x = c.x1, y = c.y1, e = 2 * (adx - ady);
  for (;;) {
    for (int64_t yy = y - rad; yy <= y + rad; ++yy) AddRun(runs, s, x - rad, x + rad + 1, yy);
    if (x == c.x2 && y == c.y2) break;
    const int64_t e0 = e;
    if (e0 >= -ady) e -= 2 * ady, x += sx;
    if (e0 <= adx) e += 2 * adx, y += sy;
  }
}

void ReportAgainstRuns(benchmark::State& state, Surface& s, const std::vector<VelmoorDrawCommand>& cmds,
                       void (*runsOf)(std::vector<Run>&, const Surface&, const VelmoorDrawCommand&)) {
  std::vector<Run> runs;
  for (const VelmoorDrawCommand& c : cmds) runsOf(runs, s, c);
  auto ours = [&] { VelmoorRaster_RenderCommands(s.data(), s.width, s.height, cmds.data(), static_cast<int32_t>(cmds.size()), 0, 0); };
  auto reference = [&] {
    for (const Run& r : runs) std::memset(s.data() + r.first, 0x12, r.length * sizeof(uint32_t));
  };
  TimeLoop(state, ours);
  state.counters["vs_memset"] = BestRatio(ours, reference);
  size_t pixels = 0;
  for (const Run& r : runs) pixels += r.length;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pixels * sizeof(uint32_t)));
}

std::mt19937& Dice() {
  static std::mt19937 dice(12345);
  return dice;
}
int32_t Between(int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(Dice()() % static_cast<uint32_t>(hi - lo + 1)); }

void BM_Clear(benchmark::State& state) {
  Surface s(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  auto ours = [&] { VelmoorRaster_Clear(s.data(), s.width, s.height, kInk); };
  auto reference = [&] { std::memset(s.data(), 0x12, s.pixels.size() * sizeof(uint32_t)); };
  TimeLoop(state, ours);
  state.counters["vs_memset"] = BestRatio(ours, reference);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s.pixels.size() * sizeof(uint32_t)));
}
BENCHMARK(BM_Clear)->Args({1920, 1080})->Args({4096, 4096})->Unit(benchmark::kMicrosecond);

void BM_Rects(benchmark::State& state) {
  Surface s(1920, 1080);
  const auto count = static_cast<size_t>(state.range(0));
  const auto w = static_cast<int32_t>(state.range(1)), h = static_cast<int32_t>(state.range(2));
  std::vector<VelmoorDrawCommand> cmds;
  for (size_t i = 0; i < count; ++i) cmds.push_back({VELMOOR_DRAW_RECT, Between(0, 1920 - w), Between(0, 1080 - h), w, h, kInk, 0});
  ReportAgainstRuns(state, s, cmds, RectRuns);
}
BENCHMARK(BM_Rects)->Args({100000, 8, 8})->Args({10000, 200, 100})->Unit(benchmark::kMicrosecond);

void BM_Discs(benchmark::State& state) {
  Surface s(1920, 1080);
  const auto d = static_cast<int32_t>(state.range(0));
  std::vector<VelmoorDrawCommand> cmds;
  for (int i = 0; i < 10000; ++i) cmds.push_back({VELMOOR_DRAW_DISC, Between(0, 1919 - d), Between(0, 1079 - d), d, 0, kInk, 0});
  ReportAgainstRuns(state, s, cmds, DiscRuns);
}
BENCHMARK(BM_Discs)->Arg(31)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_Lines(benchmark::State& state) {
  Surface s(1920, 1080);
  const auto thickness = static_cast<int32_t>(state.range(0));
  std::vector<VelmoorDrawCommand> cmds;
  for (int i = 0; i < 10000; ++i) {
    const double angle = Between(0, 359999) * 1e-3 * 3.14159265358979 / 180.0;
    const int32_t x1 = Between(310, 1610), y1 = Between(310, 770);
    cmds.push_back({VELMOOR_DRAW_LINE, x1, y1, x1 + static_cast<int32_t>(300 * std::cos(angle)), y1 + static_cast<int32_t>(300 * std::sin(angle)),
                    kInk, thickness});
  }
  ReportAgainstRuns(state, s, cmds, LineRuns);
}
BENCHMARK(BM_Lines)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

// A line 10^9 pixels long on each axis. The first passes the buffer by 10^8
// rows and draws nothing; the second crosses it. Both are compared with
// their visible part drawn as a short line (for the first: no line at all).
void BM_LongLine(benchmark::State& state) {
  Surface s(1920, 1080);
  const bool crossing = state.range(0) != 0;
  const VelmoorDrawCommand longLine = crossing
                                          ? VelmoorDrawCommand{VELMOOR_DRAW_LINE, -1000000000, -562499460, 1000000000, 562500540, kInk, 1}
                                          : VelmoorDrawCommand{VELMOOR_DRAW_LINE, -500000000, -400000000, 500000000, 600000000, kInk, 1};
  // On the crossing line, x = 0 falls on y = 540 and y = 1079 near x = 958.
  const VelmoorDrawCommand visible{VELMOOR_DRAW_LINE, 0, 540, 958, 1079, kInk, 1};
  auto ours = [&] { VelmoorRaster_RenderCommands(s.data(), s.width, s.height, &longLine, 1, 0, 0); };
  auto reference = [&] { VelmoorRaster_RenderCommands(s.data(), s.width, s.height, &visible, crossing ? 1 : 0, 0, 0); };
  TimeLoop(state, ours);
  state.counters["vs_visible"] = BestRatio(ours, reference);
}
BENCHMARK(BM_LongLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

template <typename Scene>
void SceneAgainstClear(benchmark::State& state, Scene scene) {
  Surface s(1920, 1080);
  auto ours = [&] { scene(s); };
  auto reference = [&] { VelmoorRaster_Clear(s.data(), s.width, s.height, 0x101010); };
  TimeLoop(state, ours);
  state.counters["in_clears"] = 1.0 / BestRatio(ours, reference);
}

void BM_Starfield(benchmark::State& state) {
  uint32_t frame = 0;
  SceneAgainstClear(state, [&](Surface& s) { VelmoorRaster_Starfield(s.data(), s.width, s.height, 10000, ++frame, 0xFFFFFF, 0x101010, 1); });
}
void BM_RectField(benchmark::State& state) {
  uint32_t frame = 0;
  SceneAgainstClear(state, [&](Surface& s) { VelmoorRaster_RectField(s.data(), s.width, s.height, 10000, ++frame, 0xFF8000, 0x0080FF, 0x101010, 1); });
}
void BM_Swarm(benchmark::State& state) {
  uint32_t frame = 0;
  SceneAgainstClear(state, [&](Surface& s) { VelmoorRaster_Swarm(s.data(), s.width, s.height, 10000, ++frame, 0x40FF40, 0x101010, 1); });
}
void BM_Particles(benchmark::State& state) {
  int32_t frame = 0;
  SceneAgainstClear(state, [&](Surface& s) { VelmoorRaster_Particles(s.data(), s.width, s.height, 10000, ++frame, 0xFFD040, 0x40D0FF, 0x101010, 1); });
}
BENCHMARK(BM_Starfield)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RectField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Swarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
