// Direct3D 12 specifics of VelmoorGpu, through its exports: each bring-up
// and each scoring call gives back its compiler blobs and its device, and
// scoring past one dispatch's group limit runs in slices.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <string>
#include <thread>
#include <vector>

#include "tests/gpu/d3d12_test_support.h"
#include "tests/support/gpu_driver_probes.h"
#include "tests/support/test_platform.h"
#include "velmoor/gpu.h"

namespace {

using velmoor::test::LiveCompilerBlobs;
using velmoor::test::ProcessThreadCount;
using velmoor::test::RunningUnderWine;
using velmoor::test::WhyGpuScoresCannotBeChecked;

constexpr uint32_t kSentinel = 0xDEADBEEF;
constexpr uint64_t kAmpleBudget = uint64_t{4} << 30;

VelmoorDrawCommand Rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) { return {1, x, y, w, h, color, 0}; }

uint32_t RenderOne(uint32_t width, uint32_t height, std::vector<uint32_t>& pixels) {
  const VelmoorDrawCommand commands[] = {Rect(1, 1, 2, 2, 0xFF00FF00u)};
  pixels.assign(size_t{width} * height, kSentinel);
  return VelmoorGpu_RenderCommands(commands, 1, width, height, 0x102030, pixels.data(), kAmpleBudget);
}

TEST(D3d12Render, EachTrimGivesBackTheBlobsAndTheDevice) {
  std::vector<uint32_t> pixels;
  ASSERT_EQ(RenderOne(16, 16, pixels), VELMOOR_OK);  // loads every module once
  ASSERT_EQ(VelmoorGpu_TrimRenderContext(), VELMOOR_OK);
  if (LiveCompilerBlobs() < 0) GTEST_SKIP() << "needs the test-only shader compiler, which counts its blobs";
  const int threads = ProcessThreadCount();
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(RenderOne(16, 16, pixels), VELMOOR_OK);
    EXPECT_EQ(pixels[17], 0xFF00FF00u);
    EXPECT_EQ(LiveCompilerBlobs(), 0) << "bytecode or message blobs outlive the bring-up";
    ASSERT_EQ(VelmoorGpu_TrimRenderContext(), VELMOOR_OK);
  }
  if (RunningUnderWine()) EXPECT_EQ(ProcessThreadCount(), threads) << "a device outlives its trim";
}

TEST(D3d12Scorer, EachCallGivesBackItsBlobsAndDevice) {
  const uint64_t masks[3] = {0x3, 0xF0, ~uint64_t{0}};
  uint32_t scores[3] = {};
  ASSERT_EQ(VelmoorGpu_ScoreTags(masks, 3, 0xFF, scores, 48), VELMOOR_OK);  // loads every module once
  if (LiveCompilerBlobs() < 0) GTEST_SKIP() << "needs the test-only shader compiler, which counts its blobs";
  const int threads = ProcessThreadCount();
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(VelmoorGpu_ScoreTags(masks, 3, 0xFF, scores, 48), VELMOOR_OK);
    EXPECT_EQ(LiveCompilerBlobs(), 0);
  }
  if (RunningUnderWine()) EXPECT_EQ(ProcessThreadCount(), threads) << "a device outlives its call";
}

// Calls share nothing: each selects its adapter and makes its own device.
// Where the driver writes no scores, each call must still complete.
TEST(D3d12Scorer, ConcurrentCallsEachComplete) {
  const bool scoresChecked = WhyGpuScoresCannotBeChecked().empty();
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&failures, scoresChecked, t] {
      std::vector<uint64_t> masks(1000 + 300 * t, 0xFFull << t);
      std::vector<uint32_t> scores(masks.size());
      for (int call = 0; call < 3; ++call) {
        const auto count = static_cast<uint32_t>(masks.size());
        if (VelmoorGpu_ScoreTags(masks.data(), count, 0xFF, scores.data(), uint64_t{16} * count) != VELMOOR_OK) ++failures;
        if (scoresChecked)
          for (uint32_t score : scores) failures += score != static_cast<uint32_t>(8 - t);
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

// One mask more than one dispatch covers: two slices, each with its own
// mask view, count and scores descriptor.
TEST(D3d12Scorer, ScoresPastOneDispatchInSlices) {
  constexpr uint32_t kCount = 65535u * 256u + 1u;
  std::vector<uint64_t> masks(kCount);
  for (uint32_t at = 0; at < kCount; ++at) masks[at] = uint64_t{at} * 0x9E3779B97F4A7C15ull;
  std::vector<uint32_t> scores(kCount, kSentinel);
  const uint64_t query = 0xF0F0F0F00F0F0F0Full;
  ASSERT_EQ(VelmoorGpu_ScoreTags(masks.data(), kCount, query, scores.data(), uint64_t{16} * kCount), VELMOOR_OK);
  if (const std::string& why = WhyGpuScoresCannotBeChecked(); !why.empty()) GTEST_SKIP() << why << "; the call itself ran";
  for (uint32_t at : {0u, 1u, kCount - 2, kCount - 1}) EXPECT_EQ(scores[at], static_cast<uint32_t>(std::popcount(masks[at] & query))) << at;
}

}  // namespace
