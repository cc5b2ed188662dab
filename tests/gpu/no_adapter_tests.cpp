// What every GPU export does on a machine without a usable adapter. The test
// registration hides every adapter (and sets VELMOOR_TEST_NO_ADAPTER) where
// the platform allows it; elsewhere these tests skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/gpu/gpu_test_support.h"
#include "velmoor/gpu.h"

namespace velmoor::test {
namespace {

class NoAdapter : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running.
    if (std::getenv("VELMOOR_TEST_NO_ADAPTER") == nullptr)
      GTEST_SKIP() << "needs a run with every GPU adapter hidden (VELMOOR_TEST_NO_ADAPTER, set by the test registration)";
  }
};

TEST_F(NoAdapter, ProbeReportsNoneWithZeroAndAnEmptyName) {
  uint64_t memory = 99;
  // The filler shows how much of the buffer is written: the terminator in the first unit and
  // nothing after it.
  std::vector<VelmoorChar16> name(4, 0x7777);
  EXPECT_EQ(VelmoorGpu_Probe(&memory, name.data(), 4), VELMOOR_NO_ADAPTER);
  EXPECT_EQ(memory, 0u);
  EXPECT_EQ(name, (std::vector<VelmoorChar16>{0, 0x7777, 0x7777, 0x7777}));
}

TEST_F(NoAdapter, RendersFailWithoutWritingAndTrimStillSucceeds) {
  const std::vector<VelmoorDrawCommand> commands{Rect(0, 0, 2, 2, 0xFF)};
  // The second attempt follows a failed render and a trim, and must give the same results.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<uint32_t> pixels(16, kSentinel);
    EXPECT_EQ(VelmoorGpu_RenderCommands(commands.data(), 1, 4, 4, 0, pixels.data(), RenderNeed(1, 4, 4)), VELMOOR_GPU_FAILURE);
    EXPECT_EQ(pixels, std::vector<uint32_t>(16, kSentinel));
    EXPECT_EQ(VelmoorGpu_TrimRenderContext(), VELMOOR_OK);
  }
  // The checks still come first.
  EXPECT_EQ(VelmoorGpu_RenderCommands(commands.data(), 0, 4, 4, 0, nullptr, 0), VELMOOR_INVALID_ARGUMENT);
  std::vector<uint32_t> pixels(16, kSentinel);
  // One command on a 4 x 4 surface needs 28 + 8 * 16 = 156 bytes. With 155 the call reports the
  // budget and not the GPU failure, so the budget is checked first.
  EXPECT_EQ(VelmoorGpu_RenderCommands(commands.data(), 1, 4, 4, 0, pixels.data(), RenderNeed(1, 4, 4) - 1), VELMOOR_OVER_BUDGET);
}

TEST_F(NoAdapter, ScoringReportsNoAdapterWithoutWriting) {
  const std::vector<uint64_t> masks{1, 2, 3};
  std::vector<uint32_t> scores(3, kSentinel);
  // 48 bytes are enough for three masks and 47 are not; the smaller budget is refused before the
  // lack of an adapter is reported.
  EXPECT_EQ(VelmoorGpu_ScoreTags(masks.data(), 3, 1, scores.data(), 48), VELMOOR_NO_ADAPTER);
  EXPECT_EQ(VelmoorGpu_ScoreTags(masks.data(), 3, 1, scores.data(), 47), VELMOOR_OVER_BUDGET);
  EXPECT_EQ(scores, std::vector<uint32_t>(3, kSentinel));
}

}  // namespace
}  // namespace velmoor::test
