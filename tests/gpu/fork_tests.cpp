// The GPU exports in a child of fork(), after the parent used them: the
// child has a copy of the parent's render context but none of the driver's
// threads behind it, and may have been forked while other threads were in
// the driver. Every export works there and none waits for ever; the parent
// goes on as before. (Python's multiprocessing forks by default on Linux.)
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/gpu/forked_child.h"
#include "tests/gpu/gpu_test_support.h"
#include "tests/gpu/tag_fixtures.h"
#include "velmoor/gpu.h"

namespace velmoor::test {
namespace {

// Set by the build for the ThreadSanitizer preset. It ends a child of a
// multi-threaded fork() that starts a thread, as a driver's bring-up does,
// and at a child's exit waits for ever on the parent's threads; there the
// children only _exit, so that what the parent does around its forks is
// still checked.
constexpr bool kUnderThreadSanitizer = VELMOOR_TEST_UNDER_THREAD_SANITIZER;
constexpr const char* kThreadSanitizerSkipReason =
    "ThreadSanitizer ends a child of a multi-threaded fork() that starts a thread, as a GPU driver's bring-up does, and waits for ever "
    "on the parent's threads at the child's exit";

// Bring-up in a child compiles the shaders and builds a device anew.
constexpr std::chrono::milliseconds kChildTime{60000};

constexpr uint32_t kSize = 32;
const std::vector<uint64_t> kMasks{0x1, 0x3, 0x7, 0xF0, 0x8000000000000000u};
constexpr uint64_t kQuery = 0x8000000000000007u;

// A render whose pixels are checked: 0 when both are right.
int RenderAndCheck() {
  const std::vector<VelmoorDrawCommand> commands{Rect(2, 3, 4, 5, 0x00FF00), Line(0, 31, 31, 0, 1, 0x0000FF)};
  std::vector<uint32_t> pixels;
  if (RenderOnGpu(commands, kSize, kSize, 0x101010, pixels) != VELMOOR_OK) return 1;
  return pixels[3 * kSize + 2] == 0x00FF00 && pixels[31 * kSize] == 0x0000FF && pixels[0] == 0x101010 ? 0 : 2;
}

int ScoreAndCheck() {
  std::vector<uint32_t> scores(kMasks.size(), kSentinel);
  if (VelmoorGpu_ScoreTags(kMasks.data(), static_cast<uint32_t>(kMasks.size()), kQuery, scores.data(), 1 << 20) != VELMOOR_OK) return 1;
  return scores == std::vector<uint32_t>{1, 2, 3, 0, 1} ? 0 : 2;
}

int SearchAndCheck(const std::basic_string<VelmoorChar16>& path) {
  uint32_t indices[2] = {}, scores[2] = {}, count = 0;
  if (VelmoorGpu_TopTags(path.c_str(), kQuery, 2, indices, scores, &count, 1 << 20) != VELMOOR_OK) return 1;
  return count == 2 && indices[0] == 2 && scores[0] == 3 && indices[1] == 1 && scores[1] == 2 ? 0 : 2;
}

// Ten stars expanded and rendered.
int RenderOperationsAndCheck() {
  const VelmoorOperation stars{VELMOOR_OP_STARFIELD, 10, 0, 0xFFFFFF, 0, 0};
  std::vector<uint32_t> pixels(kSize * kSize, kSentinel);
  if (VelmoorGpu_RenderOperations(&stars, 1, nullptr, 0, kSize, kSize, 0, pixels.data(), RenderNeed(10, kSize, kSize)) != VELMOOR_OK)
    return 1;
  return std::count(pixels.begin(), pixels.end(), 0xFFFFFFu) > 0 && std::count(pixels.begin(), pixels.end(), kSentinel) == 0 ? 0 : 2;
}

int ProbeAndCheck() {
  uint64_t memory = 0;
  VelmoorChar16 name[64] = {};
  return VelmoorGpu_Probe(&memory, name, 64) == VELMOOR_OK && name[0] != 0 ? 0 : 1;
}

// Every export, twice over a trim: 0, or the step (times 10, plus its own
// code) that failed.
int UseEveryExport(const std::basic_string<VelmoorChar16>& tagFile) {
  const std::function<int()> steps[] = {
      RenderAndCheck, [] { return VelmoorGpu_TrimRenderContext() == VELMOOR_OK ? 0 : 1; },
      RenderAndCheck, RenderOperationsAndCheck,
      ScoreAndCheck,  [&] { return SearchAndCheck(tagFile); },
      ProbeAndCheck,  [] { return VelmoorGpu_TrimRenderContext() == VELMOOR_OK ? 0 : 1; },
  };
  int step = 0;
  for (const std::function<int()>& run : steps) {
    ++step;
    if (const int code = run(); code != 0) return 10 * step + code;
  }
  return 0;
}

testing::AssertionResult EndedWell(const ChildOutcome& child) {
  switch (child.end) {
    case ChildEnd::kExited:
      if (child.code == 0) return testing::AssertionSuccess();
      return testing::AssertionFailure() << "the child failed at step " << child.code / 10 << " with " << child.code % 10;
    case ChildEnd::kHung:
      return testing::AssertionFailure() << "the child still ran after " << kChildTime.count() << " ms";
    default:
      return testing::AssertionFailure() << "the child ended by signal " << child.code;
  }
}

class GpuAfterFork : public testing::Test {
 protected:
  void SetUp() override {
    if (!PlatformForks()) GTEST_SKIP() << kNoForkSkipReason;
    tagFile_ = ToExportPath(folder_.Write("tags.vmgi", TagIndexBytes(kMasks)));
    // The parent uses everything first, and keeps its render context.
    ASSERT_EQ(RenderAndCheck(), 0);
    ASSERT_EQ(ScoreAndCheck(), 0);
    ASSERT_EQ(SearchAndCheck(tagFile_), 0);
    ASSERT_EQ(ProbeAndCheck(), 0);
    ASSERT_EQ(RenderAndCheck(), 0);
  }
  FixtureFolder folder_{"gpu_fork_tests"};
  std::basic_string<VelmoorChar16> tagFile_;
};

TEST_F(GpuAfterFork, AChildUsesEveryExportAndThenItsParentGoesOn) {
  if (kUnderThreadSanitizer) GTEST_SKIP() << kThreadSanitizerSkipReason;
  for (const bool exitNormally : {false, true})
    EXPECT_TRUE(EndedWell(RunInForkedChild([&] { return UseEveryExport(tagFile_); }, exitNormally, kChildTime))) << exitNormally;
  EXPECT_EQ(RenderAndCheck(), 0);
  EXPECT_EQ(ScoreAndCheck(), 0);
}

// The child's exit releases what it holds at exit; what it inherited it
// leaves alone, or the exit would wait for the parent's driver threads.
TEST_F(GpuAfterFork, AChildThatLeavesTheGpuAloneOrOnlyTrimsExits) {
  if (kUnderThreadSanitizer) GTEST_SKIP() << kThreadSanitizerSkipReason;
  EXPECT_TRUE(EndedWell(RunInForkedChild([] { return 0; }, true, kChildTime)));
  EXPECT_TRUE(EndedWell(RunInForkedChild([] { return VelmoorGpu_TrimRenderContext() == VELMOOR_OK ? 0 : 11; }, true, kChildTime)));
  EXPECT_EQ(RenderAndCheck(), 0);
}

// Forks while other threads are inside the driver would leave its locks
// held in the child; a fork waits until no thread is in a GPU call.
TEST_F(GpuAfterFork, ChildrenForkedWhileOtherThreadsRenderAndScore) {
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::vector<std::thread> busy;
  busy.emplace_back([&] {
    while (!stop) failures += RenderAndCheck() != 0;
  });
  busy.emplace_back([&] {
    while (!stop) failures += ScoreAndCheck() != 0;
  });
  for (int child = 0; child < 6; ++child) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * child));
    EXPECT_TRUE(EndedWell(RunInForkedChild([&] { return kUnderThreadSanitizer ? 0 : UseEveryExport(tagFile_); }, false, kChildTime)))
        << "child " << child;
  }
  stop = true;
  for (std::thread& thread : busy) thread.join();
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace velmoor::test
