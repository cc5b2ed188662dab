// VelmoorRaster_RenderCommandsThreaded against VelmoorRaster_RenderCommands:
// the same checks, and the same result and pixels for every list, however
// the surface is cut into bands and however many threads draw them, an
// unsupported kind included. ThreadSanitizer runs these too.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/raster/guarded_image.h"
#include "tests/raster/random_draw_lists.h"
#include "tests/raster/render_refusals.h"
#include "velmoor/raster.h"

namespace {

using velmoor::test::GuardedImage;
using velmoor::test::kRenderRefusals;
using velmoor::test::kSentinel;
using velmoor::test::RandomOverlappingCommands;
using velmoor::test::RenderRefusal;

// The refusal has to come before the thread count matters, so every bad argument set is tried with
// 0, 1, 4 and UINT32_MAX threads and must give the same answer.
TEST(RenderCommandsThreaded, RefusedArgumentsLeaveTheBufferUntouched) {
  const VelmoorDrawCommand cmd{VELMOOR_DRAW_RECT, 0, 0, 4, 4, 0x123456, 0};
  for (const RenderRefusal& c : kRenderRefusals) {
    for (uint32_t threads : {0u, 1u, 4u, UINT32_MAX}) {
      // The image stays 4 x 4 whatever size the refused call names, so a call that drew before
      // checking its arguments could write outside it. A new one per call keeps one call's damage
      // from being blamed on the next.
      GuardedImage image(4, 4);
      EXPECT_EQ(VelmoorRaster_RenderCommandsThreaded(c.nullPixels ? nullptr : image.data(), c.width, c.height, c.nullCmds ? nullptr : &cmd,
                                                     c.count, 0x123456, 1, threads),
                VELMOOR_INVALID_ARGUMENT)
          << c.what << ", threads " << threads;
      EXPECT_TRUE(image.AllEqual(kSentinel)) << c.what;
    }
  }
}

// One surface size and the length of the random list drawn on it.
struct Frame {
  int32_t width, height;
  uint32_t commands;
};

// Draws the list with both exports on buffers that start alike and expects
// the same result, the same pixels and intact guards.
void ExpectSameAsOneThread(const std::vector<VelmoorDrawCommand>& cmds, int32_t width, int32_t height, uint32_t background, int32_t clear,
                           uint32_t threads, const std::string& what) {
  // With clear 0, pixels that no command covers keep their starting value, so the two buffers can
  // only be compared because both begin the same.
  GuardedImage expected(width, height), image(width, height);
  const auto count = static_cast<int32_t>(cmds.size());
  const VelmoorDrawCommand unused{};
  // data() of an empty vector may be null, so an empty list is passed as a valid pointer with a
  // count of 0.
  const VelmoorDrawCommand* list = cmds.empty() ? &unused : cmds.data();
  // The single-threaded call sets the expected result instead of a fixed VELMOOR_OK, because a
  // list with an unsupported kind does not return that.
  const uint32_t want = VelmoorRaster_RenderCommands(expected.data(), width, height, list, count, background, clear);
  EXPECT_EQ(VelmoorRaster_RenderCommandsThreaded(image.data(), width, height, list, count, background, clear, threads), want) << what;
  EXPECT_TRUE(image.Pixels() == expected.Pixels()) << what;
  EXPECT_TRUE(image.GuardsIntact()) << what;
}

TEST(RenderCommandsThreaded, GivesTheSingleThreadedPixelsOnRandomLists) {
  // Frames large enough to be cut into bands and small ones that are not,
  // heights that no band count divides, lists long and short.
  const Frame frames[] = {{1920, 1080, 20000}, {1000, 1000, 3000}, {613, 997, 9000}, {333, 97, 50000},
                          {1, 4000, 30000},    {4000, 1, 30000},   {64, 64, 40},     {5, 3, 7}};
  const uint32_t threadCounts[] = {0, 2, 3, 16, UINT32_MAX};
  // All cases draw from this one generator in turn, so adding or moving a frame or a thread count
  // changes the lists of every case after it.
  std::mt19937 rng(20261225);
  int caseNumber = 0;
  for (const Frame& frame : frames) {
    for (uint32_t threads : threadCounts) {
      // The periods 4 and 3 share no factor, so the 40 cases meet each pairing of unsupported and
      // clear: case 3 has a bad kind and no clear, case 7 a bad kind and a clear. Each of the five
      // thread counts gets a bad kind twice.
      const bool unsupported = caseNumber % 4 == 3;
      const int32_t clear = caseNumber % 3 != 0;
      const auto cmds = RandomOverlappingCommands(rng, frame.width, frame.height, frame.commands, unsupported);
      ExpectSameAsOneThread(cmds, frame.width, frame.height, static_cast<uint32_t>(rng()), clear, threads,
                            "case " + std::to_string(caseNumber) + ": " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                                ", " + std::to_string(frame.commands) + " commands, threads " + std::to_string(threads));
      ++caseNumber;
    }
  }
}

TEST(RenderCommandsThreaded, AnUnsupportedKindStopsEveryBandAtTheSameCommand) {
  // Full-surface rectangles on both sides of the bad command: every band
  // shows the one before it, none the one after.
  constexpr int32_t kW = 1024, kH = 1024;
  std::vector<VelmoorDrawCommand> cmds(3000, VelmoorDrawCommand{VELMOOR_DRAW_RECT, 0, 0, kW, kH, 0x0000AA, 0});
  // Each wrong stop leaves its own colour: a band that ends one command early shows 0x0000AA, one
  // that runs a command past the bad one shows 0xCC0000, and one that skips it and goes on ends
  // with 0x0000AA from the last rectangle. Only stopping exactly at 1500 leaves 0x00BB00.
  cmds[1499].color = 0x00BB00;
  cmds[1500].kind = 9;
  cmds[1501].color = 0xCC0000;
  // Unlike a refused argument, a bad kind returns VELMOOR_INVALID_ARGUMENT with the earlier
  // commands already drawn, whether or not the surface was cleared first.
  for (int32_t clear : {0, 1}) {
    GuardedImage image(kW, kH);
    EXPECT_EQ(
        VelmoorRaster_RenderCommandsThreaded(image.data(), kW, kH, cmds.data(), static_cast<int32_t>(cmds.size()), 0x111111, clear, 0),
        VELMOOR_INVALID_ARGUMENT);
    EXPECT_TRUE(image.AllEqual(0x00BB00));
  }
}

TEST(RenderCommandsThreaded, HostThreadsDrawingAtOnceEachGetTheirOwnPixels) {
  constexpr int kHostThreads = 4, kFramesEach = 3;
  constexpr int32_t kW = 800, kH = 600;
  struct Job {
    std::vector<VelmoorDrawCommand> cmds;
    std::vector<uint32_t> expected;
    uint32_t result;
  };
  // Every list and its reference are finished on this thread before a host thread starts. From
  // then on the jobs are only read, so they need no lock.
  std::mt19937 rng(7);
  std::vector<Job> jobs(kHostThreads * kFramesEach);
  for (Job& job : jobs) {
    job.cmds = RandomOverlappingCommands(rng, kW, kH, 6000, rng() % 5 == 0);
    GuardedImage reference(kW, kH);
    job.result =
        VelmoorRaster_RenderCommands(reference.data(), kW, kH, job.cmds.data(), static_cast<int32_t>(job.cmds.size()), 0x101010, 1);
    job.expected = reference.Pixels();
  }
  // Each host thread writes only its own element, which is a separate int, so the counts need no
  // lock; the packed bits of a vector<bool> would not allow that.
  std::vector<int> mismatches(kHostThreads, 0);
  std::vector<std::thread> hosts;
  for (int host = 0; host < kHostThreads; ++host) {
    // The host number is captured by value because the loop goes on changing it; the rest is
    // captured by reference and outlives the threads, which are joined below.
    hosts.emplace_back([&, host] {
      for (int frame = 0; frame < kFramesEach; ++frame) {
        // Each host has its own run of three jobs: host 2, frame 1 draws job 2 * 3 + 1 = 7.
        const Job& job = jobs[static_cast<size_t>(host * kFramesEach + frame)];
        GuardedImage image(kW, kH);
        const uint32_t result = VelmoorRaster_RenderCommandsThreaded(image.data(), kW, kH, job.cmds.data(),
                                                                     static_cast<int32_t>(job.cmds.size()), 0x101010, 1, 0);
        mismatches[static_cast<size_t>(host)] += result != job.result || image.Pixels() != job.expected || !image.GuardsIntact();
      }
    });
  }
  // The counts may be read only after every join, which makes the threads' writes visible here.
  for (std::thread& host : hosts) host.join();
  for (int host = 0; host < kHostThreads; ++host) EXPECT_EQ(mismatches[static_cast<size_t>(host)], 0) << "host thread " << host;
}

}  // namespace
