// Run with Wine's own shader compiler, which cannot build the library's
// shaders: every bring-up fails part-way, after the device, queue, allocator,
// fence and event exist. Each failure must give those back, so renders keep
// returning VELMOOR_GPU_FAILURE and a trim in between changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "tests/gpu/d3d12_test_support.h"
#include "tests/support/test_platform.h"
#include "velmoor/gpu.h"

namespace {

constexpr uint32_t kSentinel = 0xDEADBEEF;

TEST(D3d12CompilerFailure, RendersFailCleanlyBeforeAndAfterTrims) {
  if (!velmoor::test::RunningUnderWine()) GTEST_SKIP() << "needs Wine's own shader compiler, which cannot build these shaders";
  ASSERT_LT(velmoor::test::LiveCompilerBlobs(), 0) << "the test-only compiler was loaded; run with VELMOOR_WINE_D3DCOMPILER=builtin";
  uint64_t memory = 0;
  ASSERT_EQ(VelmoorGpu_Probe(&memory, nullptr, 0), VELMOOR_OK) << "no adapter: the failure would not come from the compiler";

  const VelmoorDrawCommand commands[] = {{1, 0, 0, 2, 2, 0xFF0000u, 0}};
  std::vector<uint32_t> pixels(4 * 4, kSentinel);
  auto render = [&] { return VelmoorGpu_RenderCommands(commands, 1, 4, 4, 0, pixels.data(), 1 << 20); };
  ASSERT_EQ(render(), VELMOOR_GPU_FAILURE);  // loads every module once
  const int threads = velmoor::test::ProcessThreadCount();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(render(), VELMOOR_GPU_FAILURE);
    EXPECT_EQ(render(), VELMOOR_GPU_FAILURE);
    EXPECT_EQ(VelmoorGpu_TrimRenderContext(), VELMOOR_OK);
    EXPECT_EQ(render(), VELMOOR_GPU_FAILURE);
  }
  for (uint32_t p : pixels) EXPECT_EQ(p, kSentinel);
  EXPECT_EQ(velmoor::test::ProcessThreadCount(), threads) << "a failed bring-up keeps its device";
}

TEST(D3d12CompilerFailure, ScorerFailsWithoutWritingScores) {
  if (!velmoor::test::RunningUnderWine()) GTEST_SKIP() << "needs Wine's own shader compiler, which cannot build these shaders";
  const uint64_t masks[2] = {1, 3};
  uint32_t scores[2] = {kSentinel, kSentinel};
  EXPECT_EQ(VelmoorGpu_ScoreTags(masks, 2, 1, scores, 32), VELMOOR_GPU_FAILURE);
  const int threads = velmoor::test::ProcessThreadCount();
  EXPECT_EQ(VelmoorGpu_ScoreTags(masks, 2, 1, scores, 32), VELMOOR_GPU_FAILURE);
  EXPECT_EQ(scores[0], kSentinel);
  EXPECT_EQ(scores[1], kSentinel);
  EXPECT_EQ(velmoor::test::ProcessThreadCount(), threads) << "a failed call keeps its device";
}

}  // namespace
