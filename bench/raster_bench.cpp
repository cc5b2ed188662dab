// VelmoorRaster's CPU renderer and pixel scenes against references measured
// in the same run (bench/side_by_side.h). Each benchmark times the export in
// Google Benchmark's loop, then times it again alternately with its
// references and reports the ratios as counters:
//   vs_memset  memset time / our time over the same bytes or runs (goal >= 0.9)
//   vs_<peer>  a peer library's time / our time for the same workload
//              (pixman, cairo, sdl2, sdl2_gfx: those built in, bench/peers/)
//   diff_<peer> the share of drawn pixels whose colour differs between our
//              drawing of the workload and the peer's (0: the same image)
//   vs_visible time of the line's visible part alone / our time
//   in_clears  our time / one clear of the same buffer (scenes)
//   vs_one_thread  the single-threaded export's time / the threaded export's,
//              same frame (threaded benchmarks; `threads` says how many ran)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/peers/peer.h"
#include "bench/side_by_side.h"
#include "velmoor/raster.h"

namespace {

using velmoor::bench::Peers;
using velmoor::bench::Reference;
using velmoor::bench::Run;
using velmoor::bench::TimeAgainst;
using velmoor::bench::Work;
using velmoor::bench::Workload;
using velmoor::bench::WorkloadKind;

constexpr uint32_t kInk = 0x00123456;

struct Surface {
  int32_t width, height;
  std::vector<uint32_t> pixels;
  Surface(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {
    benchmark::DoNotOptimize(pixels.data());
  }
  uint32_t* data() { return pixels.data(); }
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

// The share of drawn pixels whose colour differs between our drawing and
// the peer's, each made on a buffer cleared to 0: differing pixels / pixels
// either of the two set (top bytes ignored: see bench/README.md).
double DifferingShare(Surface& s, const Work& ours, const Work& peer) {
  std::fill(s.pixels.begin(), s.pixels.end(), 0u);
  ours();
  const std::vector<uint32_t> expected = s.pixels;
  std::fill(s.pixels.begin(), s.pixels.end(), 0u);
  peer();
  size_t differing = 0, drawn = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    differing += ((expected[i] ^ s.pixels[i]) & 0xFFFFFF) != 0;
    drawn += ((expected[i] | s.pixels[i]) & 0xFFFFFF) != 0;
  }
  return drawn == 0 ? 0.0 : static_cast<double>(differing) / static_cast<double>(drawn);
}

// Times ours against the given references and every peer that can draw the
// workload, and counts the pixels each peer draws differently.
void TimeAgainstPeers(benchmark::State& state, Surface& s, const Work& ours, std::vector<Reference> references, const Workload& workload) {
  for (const velmoor::bench::Peer& peer : Peers()) {
    Work draw = peer.prepare(workload);
    if (!draw) continue;
    state.counters[std::string("diff_") + peer.name] = DifferingShare(s, ours, draw);
    references.push_back({peer.name, std::move(draw)});
  }
  TimeAgainst(state, ours, references);
}

void ReportAgainstRuns(benchmark::State& state, Surface& s, WorkloadKind kind, const std::vector<VelmoorDrawCommand>& cmds,
                       void (*runsOf)(std::vector<Run>&, const Surface&, const VelmoorDrawCommand&)) {
  std::vector<Run> runs;
  for (const VelmoorDrawCommand& c : cmds) runsOf(runs, s, c);
  const Work ours = [&] {
    VelmoorRaster_RenderCommands(s.data(), s.width, s.height, cmds.data(), static_cast<int32_t>(cmds.size()), 0, 0);
  };
  const Work replay = [&] {
    for (const Run& r : runs) std::memset(s.data() + r.first, 0x12, r.length * sizeof(uint32_t));
  };
  TimeAgainstPeers(state, s, ours, {{"memset", replay}}, {kind, s.data(), s.width, s.height, kInk, &cmds, &runs});
  size_t pixels = 0;
  for (const Run& r : runs) pixels += r.length;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pixels * sizeof(uint32_t)));
}

// Positions are random but the same in every run, whichever benchmarks it
// selects and however often it repeats them.
class Dice {
 public:
  int32_t Between(int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(engine_() % static_cast<uint32_t>(hi - lo + 1)); }

 private:
  std::mt19937 engine_{12345};
};

void BM_Clear(benchmark::State& state) {
  Surface s(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  const Work ours = [&] { VelmoorRaster_Clear(s.data(), s.width, s.height, kInk); };
  const Work reference = [&] { std::memset(s.data(), 0x12, s.pixels.size() * sizeof(uint32_t)); };
  TimeAgainstPeers(state, s, ours, {{"memset", reference}}, {WorkloadKind::kClear, s.data(), s.width, s.height, kInk, nullptr, nullptr});
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s.pixels.size() * sizeof(uint32_t)));
}
BENCHMARK(BM_Clear)->Args({1920, 1080})->Args({4096, 4096})->Unit(benchmark::kMicrosecond);

void BM_Rects(benchmark::State& state) {
  Surface s(1920, 1080);
  const auto count = static_cast<size_t>(state.range(0));
  const auto w = static_cast<int32_t>(state.range(1)), h = static_cast<int32_t>(state.range(2));
  std::vector<VelmoorDrawCommand> cmds;
  Dice dice;
  for (size_t i = 0; i < count; ++i)
    cmds.push_back({VELMOOR_DRAW_RECT, dice.Between(0, 1920 - w), dice.Between(0, 1080 - h), w, h, kInk, 0});
  ReportAgainstRuns(state, s, WorkloadKind::kRects, cmds, RectRuns);
}
BENCHMARK(BM_Rects)->Args({100000, 8, 8})->Args({10000, 200, 100})->Unit(benchmark::kMicrosecond);

void BM_Discs(benchmark::State& state) {
  Surface s(1920, 1080);
  const auto d = static_cast<int32_t>(state.range(0));
  std::vector<VelmoorDrawCommand> cmds;
  Dice dice;
  for (int i = 0; i < 10000; ++i) cmds.push_back({VELMOOR_DRAW_DISC, dice.Between(0, 1919 - d), dice.Between(0, 1079 - d), d, 0, kInk, 0});
  ReportAgainstRuns(state, s, WorkloadKind::kDiscs, cmds, DiscRuns);
}
BENCHMARK(BM_Discs)->Arg(31)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_Lines(benchmark::State& state) {
  Surface s(1920, 1080);
  const auto thickness = static_cast<int32_t>(state.range(0));
  std::vector<VelmoorDrawCommand> cmds;
  Dice dice;
  for (int i = 0; i < 10000; ++i) {
    const double angle = dice.Between(0, 359999) * 1e-3 * 3.14159265358979 / 180.0;
    const int32_t x1 = dice.Between(310, 1610), y1 = dice.Between(310, 770);
    cmds.push_back({VELMOOR_DRAW_LINE, x1, y1, x1 + static_cast<int32_t>(300 * std::cos(angle)),
                    y1 + static_cast<int32_t>(300 * std::sin(angle)), kInk, thickness});
  }
  ReportAgainstRuns(state, s, WorkloadKind::kLines, cmds, LineRuns);
}
BENCHMARK(BM_Lines)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

// A line 10^9 pixels long on each axis. The first passes the buffer by 10^8
// rows and draws nothing; the second crosses it. Both are compared with
// their visible part drawn as a short line (for the first: no line at all).
void BM_LongLine(benchmark::State& state) {
  Surface s(1920, 1080);
  const bool crossing = state.range(0) != 0;
  const std::vector<VelmoorDrawCommand> longLine{
      crossing ? VelmoorDrawCommand{VELMOOR_DRAW_LINE, -1000000000, -562499460, 1000000000, 562500540, kInk, 1}
               : VelmoorDrawCommand{VELMOOR_DRAW_LINE, -500000000, -400000000, 500000000, 600000000, kInk, 1}};
  // On the crossing line, x = 0 falls on y = 540 and y = 1079 near x = 958.
  const VelmoorDrawCommand visible{VELMOOR_DRAW_LINE, 0, 540, 958, 1079, kInk, 1};
  const Work ours = [&] { VelmoorRaster_RenderCommands(s.data(), s.width, s.height, longLine.data(), 1, 0, 0); };
  const Work reference = [&] { VelmoorRaster_RenderCommands(s.data(), s.width, s.height, &visible, crossing ? 1 : 0, 0, 0); };
  TimeAgainstPeers(state, s, ours, {{"visible", reference}},
                   {WorkloadKind::kLongLines, s.data(), s.width, s.height, kInk, &longLine, nullptr});
}
BENCHMARK(BM_LongLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

template <typename Scene>
void SceneAgainstClear(benchmark::State& state, Scene scene) {
  Surface s(1920, 1080);
  const Work ours = [&] { scene(s); };
  const Work clear = [&] { VelmoorRaster_Clear(s.data(), s.width, s.height, 0x101010); };
  velmoor::bench::TimeLoop(state, ours);
  const std::vector<double> best = velmoor::bench::BestSecondsAlternating({ours, clear});
  state.counters["in_clears"] = best[0] / best[1];
}

void BM_Starfield(benchmark::State& state) {
  uint32_t frame = 0;
  SceneAgainstClear(state,
                    [&](Surface& s) { VelmoorRaster_Starfield(s.data(), s.width, s.height, 10000, ++frame, 0xFFFFFF, 0x101010, 1); });
}
void BM_RectField(benchmark::State& state) {
  uint32_t frame = 0;
  SceneAgainstClear(
      state, [&](Surface& s) { VelmoorRaster_RectField(s.data(), s.width, s.height, 10000, ++frame, 0xFF8000, 0x0080FF, 0x101010, 1); });
}
void BM_Swarm(benchmark::State& state) {
  uint32_t frame = 0;
  SceneAgainstClear(state, [&](Surface& s) { VelmoorRaster_Swarm(s.data(), s.width, s.height, 10000, ++frame, 0x40FF40, 0x101010, 1); });
}
void BM_Particles(benchmark::State& state) {
  int32_t frame = 0;
  SceneAgainstClear(
      state, [&](Surface& s) { VelmoorRaster_Particles(s.data(), s.width, s.height, 10000, ++frame, 0xFFD040, 0x40D0FF, 0x101010, 1); });
}
BENCHMARK(BM_Starfield)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RectField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Swarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles)->Unit(benchmark::kMicrosecond);

// The threaded export against the single-threaded one on the same frame,
// commands spread over the whole surface: a clear alone, or a list drawn
// without a clear.
enum class ThreadedFrame : int64_t { kClear, kRects200x100, kRects8x8, kDiscs31 };

std::vector<VelmoorDrawCommand> ThreadedFrameCommands(ThreadedFrame frame, int32_t width, int32_t height) {
  std::vector<VelmoorDrawCommand> cmds;
  Dice dice;
  const auto add = [&](int count, int32_t kind, int32_t w, int32_t h) {
    for (int i = 0; i < count; ++i)
      cmds.push_back({kind, dice.Between(0, width - w), dice.Between(0, height - h), w, kind == VELMOOR_DRAW_DISC ? 0 : h, kInk, 0});
  };
  switch (frame) {
    case ThreadedFrame::kClear:
      break;
    case ThreadedFrame::kRects200x100:
      add(10000, VELMOOR_DRAW_RECT, 200, 100);
      break;
    case ThreadedFrame::kRects8x8:
      add(100000, VELMOOR_DRAW_RECT, 8, 8);
      break;
    case ThreadedFrame::kDiscs31:
      add(10000, VELMOOR_DRAW_DISC, 31, 31);
      break;
  }
  return cmds;
}

void BM_Threaded(benchmark::State& state) {
  const auto frame = static_cast<ThreadedFrame>(state.range(0));
  Surface s(static_cast<int32_t>(state.range(1)), static_cast<int32_t>(state.range(2)));
  const auto threads = static_cast<uint32_t>(state.range(3));
  std::vector<VelmoorDrawCommand> cmds = ThreadedFrameCommands(frame, s.width, s.height);
  const auto count = static_cast<int32_t>(cmds.size());
  cmds.reserve(1);  // the exports want a list even when it is empty
  const int32_t clear = frame == ThreadedFrame::kClear ? 1 : 0;
  const Work ours = [&] { VelmoorRaster_RenderCommandsThreaded(s.data(), s.width, s.height, cmds.data(), count, kInk, clear, threads); };
  const Work oneThread = [&] { VelmoorRaster_RenderCommands(s.data(), s.width, s.height, cmds.data(), count, kInk, clear); };
  std::vector<Reference> references{{"one_thread", oneThread}};
  if (clear) references.push_back({"memset", [&] { std::memset(s.data(), 0x12, s.pixels.size() * sizeof(uint32_t)); }});
  TimeAgainst(state, ours, references);
}
BENCHMARK(BM_Threaded)
    ->ArgNames({"frame", "width", "height", "threads"})
    ->ArgsProduct({{0, 1, 2, 3}, {1920}, {1080}, {0}})
    ->ArgsProduct({{0, 1, 2, 3}, {4096}, {4096}, {0}})
    ->ArgsProduct({{0, 1, 2, 3}, {1920}, {1080}, {2, 4, 8}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
