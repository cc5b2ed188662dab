// Scene Operations on a 1920 x 1080 frame: 1024 Operations of all five
// kinds (977 items each, 81 cubes for the cube fields) among 500 caller
// commands, 999,923 commands in all. Expansion and merging alone, then the
// whole call with its render, then the render of the same array alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "gpu/operations/assemble_commands.h"
#include "velmoor/gpu.h"

namespace {

constexpr uint32_t kWidth = 1920, kHeight = 1080;
constexpr uint32_t kCallerCommands = 500;

struct Frame {
  std::vector<VelmoorOperation> ops;
  std::vector<VelmoorDrawCommand> caller;
  // The kinds cycle through 1 to 5. The total in the opening comment fits 12 commands per cube, as
  // 81 * 12 = 972 comes close to the 977 items of the other kinds.
  explicit Frame(int32_t frame) {
    for (int32_t i = 0; i < 1024; ++i) {
      const int32_t kind = i % 5 + 1;
      // The last value spreads the Operations evenly over the caller's commands and never falls: i
      // = 0, 1 and 2 give 0, i = 3 gives 1, and i = 1023 gives 499, still below kCallerCommands.
      ops.push_back({kind, kind == VELMOOR_OP_CUBE_FIELD ? 81 : 977, frame + i, 0x40C0FFu + static_cast<uint32_t>(i), 0xFF8040u,
                     static_cast<int32_t>(static_cast<uint32_t>(i) * kCallerCommands / 1024)});
    }
    for (uint32_t i = 0; i < kCallerCommands; ++i) {
      caller.push_back({1 + static_cast<int32_t>(i % 3), static_cast<int32_t>(i * 37 % kWidth), static_cast<int32_t>(i * 23 % kHeight), 12,
                        8, 0xFFFFFFu, 3});
    }
  }
};

void BM_ExpandAndMerge(benchmark::State& state) {
  const Frame frame(static_cast<int32_t>(state.range(0)));
  // Kept outside the loop so that its storage can be reused between iterations and its size read
  // for the counters afterwards.
  std::vector<velmoor::DrawCommand> out;
  for (auto _ : state) {
    const uint32_t result = velmoor::AssembleCommands(out, frame.ops.data(), 1024, frame.caller.data(), kCallerCommands, kWidth, kHeight);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["commands"] = static_cast<double>(out.size());
  // The rate counts commands produced, not Operations read.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}
// The arguments are frame numbers, which Frame adds to i: 777 gives the Operations 777 to 1800 in
// place of 0 to 1023.
BENCHMARK(BM_ExpandAndMerge)->Arg(0)->Arg(777)->Unit(benchmark::kMillisecond);

// SkipWithError only marks the benchmark as skipped and doesn't leave the function, so a caller
// must return on false.
bool HaveGpu(benchmark::State& state) {
  uint64_t memory = 0;
  if (VelmoorGpu_Probe(&memory, nullptr, 0) == VELMOOR_OK) return true;
  state.SkipWithError("no GPU adapter");
  return false;
}

void BM_RenderOperationsWholeCall(benchmark::State& state) {
  if (!HaveGpu(state)) return;
  const Frame frame(0);
  std::vector<uint32_t> pixels(size_t{kWidth} * kHeight);
  for (auto _ : state) {
    const uint32_t result = VelmoorGpu_RenderOperations(frame.ops.data(), 1024, frame.caller.data(), kCallerCommands, kWidth, kHeight,
                                                        0x000010u, pixels.data(), ~uint64_t{0});
    if (result != VELMOOR_OK) {
      state.SkipWithError("render failed");
      break;
    }
    benchmark::DoNotOptimize(pixels.data());
  }
}
// Real time is needed because the default, the CPU time of the calling thread, would leave out
// time spent waiting for the GPU.
BENCHMARK(BM_RenderOperationsWholeCall)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderCommandsOfTheSameArray(benchmark::State& state) {
  if (!HaveGpu(state)) return;
  const Frame frame(0);
  std::vector<velmoor::DrawCommand> commands;
  // Assembled before the timed loop from the same frame 0 as the whole call, so the gap between
  // the two benchmarks estimates what expansion and merging add.
  velmoor::AssembleCommands(commands, frame.ops.data(), 1024, frame.caller.data(), kCallerCommands, kWidth, kHeight);
  std::vector<uint32_t> pixels(size_t{kWidth} * kHeight);
  for (auto _ : state) {
    // The budget is the largest 64-bit value, so it sets no practical limit on the frame.
    const uint32_t result = VelmoorGpu_RenderCommands(commands.data(), static_cast<uint32_t>(commands.size()), kWidth, kHeight, 0x000010u,
                                                      pixels.data(), ~uint64_t{0});
    if (result != VELMOOR_OK) {
      state.SkipWithError("render failed");
      break;
    }
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_RenderCommandsOfTheSameArray)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
