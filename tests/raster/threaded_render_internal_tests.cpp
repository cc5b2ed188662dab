// The threaded renderer's own rules, with the library objects linked in:
// bands of any cut draw the single-threaded pixels, the plan's limits, the
// helper threads (every part of the work done once, nothing run after a
// call returns, callers at once, a stopped pool), and memory: steady frames
// allocate nothing, and a first call without memory draws on its own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "raster/cpu/band_plan.h"
#include "raster/cpu/command_renderer.h"
#include "raster/cpu/helper_threads.h"
#include "raster/cpu/threaded_renderer.h"
#include "raster/cpu/worker_pool.h"
#include "tests/raster/random_draw_lists.h"
#include "tests/support/allocation_counter.h"

namespace {

using velmoor::kInvalidArgument;
using velmoor::kOk;
using velmoor::Result;
using velmoor::raster::BandPlan;

std::vector<uint32_t> SingleThreaded(int32_t width, int32_t height, const std::vector<VelmoorDrawCommand>& cmds, bool clear,
                                     Result& result) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0xDEADBEEFu);
  result =
      velmoor::raster::RenderCommandList(pixels.data(), width, height, cmds.data(), static_cast<uint32_t>(cmds.size()), 0x102030, clear);
  return pixels;
}

// Runs first: the process has no helper threads yet, and this thread no
// storage, so the first call meets every allocation the threaded renderer
// makes, and all of them fail.
TEST(ThreadedRenderer, AFirstCallWithoutMemoryDrawsOnTheCallingThread) {
  std::mt19937 rng(11);
  const auto cmds = velmoor::test::RandomOverlappingCommands(rng, 1280, 720, 30000, false);
  Result expectedResult{};
  const std::vector<uint32_t> expected = SingleThreaded(1280, 720, cmds, true, expectedResult);
  std::vector<uint32_t> pixels(expected.size(), 0xDEADBEEFu);
  Result result = kInvalidArgument;
  std::thread fresh([&] {
    velmoor::test::AllocationFailureScope noMemory;
    result = velmoor::raster::RenderCommandListThreaded(pixels.data(), 1280, 720, cmds.data(), static_cast<uint32_t>(cmds.size()), 0x102030,
                                                        true, 0);
  });
  fresh.join();
  EXPECT_EQ(result, expectedResult);
  EXPECT_TRUE(pixels == expected);
}

TEST(ThreadedRenderer, SteadyFramesAllocateNothing) {
  std::mt19937 rng(12);
  const auto cmds = velmoor::test::RandomOverlappingCommands(rng, 1280, 720, 30000, false);
  std::vector<uint32_t> pixels(1280 * 720);
  const auto render = [&] {
    return velmoor::raster::RenderCommandListThreaded(pixels.data(), 1280, 720, cmds.data(), static_cast<uint32_t>(cmds.size()), 0, true,
                                                      0);
  };
  ASSERT_EQ(render(), kOk);  // the first frame may make the helpers and storage
  velmoor::test::AllocationScope scope;
  ASSERT_EQ(render(), kOk);
  EXPECT_EQ(scope.Count(), 0u);
  if (velmoor::test::MallocCounted()) EXPECT_EQ(scope.MallocCount(), 0u);
}

TEST(ThreadedRenderer, EveryCutIntoBandsDrawsTheSingleThreadedPixels) {
  // Short lists are looked at by every band, long ones once, up front.
  const int32_t heights[] = {1, 2, 13, 100};
  const uint32_t lengths[] = {0, 300, 9000};
  std::mt19937 rng(13);
  for (int32_t height : heights) {
    for (uint32_t length : lengths) {
      for (bool unsupported : {false, true}) {
        const int32_t width = 37;
        const auto cmds = velmoor::test::RandomOverlappingCommands(rng, width, height, length, unsupported);
        Result expectedResult{};
        const std::vector<uint32_t> expected = SingleThreaded(width, height, cmds, length % 2 == 0, expectedResult);
        for (int32_t bandRows = 1; bandRows <= height; bandRows += bandRows < 4 ? 1 : 7) {
          const auto bands = static_cast<uint32_t>((height + bandRows - 1) / bandRows);
          for (uint32_t threads : {1u, 2u, 5u}) {
            std::vector<uint32_t> pixels(expected.size(), 0xDEADBEEFu);
            const VelmoorDrawCommand unused{};
            const Result result =
                velmoor::raster::RenderCommandListInBands(pixels.data(), width, height, cmds.empty() ? &unused : cmds.data(), length,
                                                          0x102030, length % 2 == 0, BandPlan{threads, bands, bandRows});
            const std::string what = std::to_string(height) + " rows in bands of " + std::to_string(bandRows) + ", " +
                                     std::to_string(length) + " commands, " + std::to_string(threads) + " threads";
            EXPECT_EQ(result, expectedResult) << what;
            EXPECT_TRUE(pixels == expected) << what;
          }
        }
      }
    }
  }
}

TEST(BandPlan, SmallFramesStayOnTheCallingThread) {
  const VelmoorDrawCommand dot{VELMOOR_DRAW_RECT, 0, 0, 1, 1, 0, 0};
  const BandPlan plan = velmoor::raster::PlanBands(320, 240, &dot, 1, true, 0, 16);
  EXPECT_EQ(plan.threads, 1u);
  EXPECT_EQ(plan.bands, 1u);
  EXPECT_EQ(plan.bandRows, 240);
}

TEST(BandPlan, ThreadsStayWithinTheRequestTheProcessorsAndTheRows) {
  // One rectangle over the whole surface, many times: work enough for any
  // number of threads.
  const std::vector<VelmoorDrawCommand> cover(64, VelmoorDrawCommand{VELMOOR_DRAW_RECT, 0, 0, 16384, 16384, 0, 0});
  struct Case {
    int32_t height;
    uint32_t requested, processors, mostThreads;
  };
  const Case cases[] = {
      {4096, 0, 15, 15}, {4096, 4, 15, 4}, {4096, 100, 15, 15}, {4096, UINT32_MAX, 15, 15}, {4096, 0, 1, 1}, {16, 0, 15, 2}, {7, 0, 15, 1},
  };
  for (const Case& c : cases) {
    const BandPlan plan = velmoor::raster::PlanBands(4096, c.height, cover.data(), 64, true, c.requested, c.processors);
    EXPECT_EQ(plan.threads, c.mostThreads) << c.height << " rows, " << c.requested << " asked, " << c.processors << " processors";
    // The bands cover every row, the last one possibly short.
    EXPECT_GE(int64_t{plan.bandRows} * plan.bands, c.height);
    EXPECT_LT(int64_t{plan.bandRows} * (plan.bands - 1), c.height);
    EXPECT_GE(plan.bands, plan.threads);
  }
}

// A piece of work cut into parts: each run takes parts until none are left.
struct Parts {
  explicit Parts(uint32_t count) : done(count) {}
  std::atomic<uint32_t> next{0};
  std::vector<std::atomic<uint32_t>> done;
  std::atomic<uint32_t> runsStarted{0};
  std::chrono::microseconds partTime{0};

  static void Run(void* context) noexcept {
    Parts& parts = *static_cast<Parts*>(context);
    parts.runsStarted.fetch_add(1);
    for (uint32_t part = parts.next.fetch_add(1); part < parts.done.size(); part = parts.next.fetch_add(1)) {
      if (parts.partTime.count() > 0) std::this_thread::sleep_for(parts.partTime);
      parts.done[part].fetch_add(1);
    }
  }
  bool EachDoneOnce() const {
    for (const std::atomic<uint32_t>& d : done) {
      if (d.load() != 1) return false;
    }
    return true;
  }
};

// Checks a way of running with helpers: every part done exactly once for
// any helper count, and no run starts after the call has returned.
template <typename RunFn>
void ExpectHelpersDoEveryPartOnceAndNothingAfterward(RunFn run) {
  for (uint32_t helpers : {0u, 1u, 3u, 40u}) {
    Parts parts(64);
    parts.partTime = std::chrono::microseconds(200);
    run(&Parts::Run, &parts, helpers);
    EXPECT_TRUE(parts.EachDoneOnce()) << helpers << " helpers";
    const uint32_t runs = parts.runsStarted.load();
    EXPECT_GE(runs, 1u);
    EXPECT_LE(runs, helpers + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(parts.runsStarted.load(), runs) << "a run started after the call returned, " << helpers << " helpers";
  }
}

TEST(HelperThreads, DoEveryPartOnceAndNothingAfterTheCall) {
  ExpectHelpersDoEveryPartOnceAndNothingAfterward(
      [](velmoor::raster::HelperWork work, void* context, uint32_t helpers) { velmoor::raster::RunWithHelpers(work, context, helpers); });
  EXPECT_GE(velmoor::raster::UsableProcessorCount(), 1u);
}

TEST(WorkerPool, DoesEveryPartOnceAndNothingAfterTheCall) {
  velmoor::raster::WorkerPool pool;
  ExpectHelpersDoEveryPartOnceAndNothingAfterward(
      [&](velmoor::raster::HelperWork work, void* context, uint32_t helpers) { pool.Run(work, context, helpers); });
}

TEST(WorkerPool, ServesCallersAtOnceAndRunsOnTheCallerAloneOnceStopped) {
  velmoor::raster::WorkerPool pool;
  constexpr int kCallers = 6;
  std::atomic<int> incomplete{0};
  std::vector<std::thread> callers;
  for (int i = 0; i < kCallers; ++i) {
    callers.emplace_back([&] {
      for (int round = 0; round < 20; ++round) {
        Parts parts(50);
        pool.Run(&Parts::Run, &parts, 3);
        incomplete += !parts.EachDoneOnce();
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(incomplete.load(), 0);
  EXPECT_LE(pool.WorkerCount(), 3u);

  pool.Stop();
  EXPECT_EQ(pool.WorkerCount(), 0u);
  Parts parts(10);
  pool.Run(&Parts::Run, &parts, 4);
  EXPECT_TRUE(parts.EachDoneOnce());
  EXPECT_EQ(parts.runsStarted.load(), 1u);
}

}  // namespace
