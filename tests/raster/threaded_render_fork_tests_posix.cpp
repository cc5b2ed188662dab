// A process that forked after drawing with helper threads: its child, where
// those threads do not exist, must still draw (with helpers of its own), and
// so must the parent.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <vector>

#include "tests/raster/random_draw_lists.h"
#include "velmoor/raster.h"

#if defined(__SANITIZE_THREAD__)
#define VELMOOR_TEST_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMOOR_TEST_UNDER_TSAN 1
#endif
#endif

namespace {

constexpr int32_t kW = 1280, kH = 720;

bool DrawsTheSingleThreadedPixels(const std::vector<VelmoorDrawCommand>& cmds, const std::vector<uint32_t>& expected) {
  std::vector<uint32_t> pixels(expected.size());
  const uint32_t result =
      VelmoorRaster_RenderCommandsThreaded(pixels.data(), kW, kH, cmds.data(), static_cast<int32_t>(cmds.size()), 0x203040, 1, 0);
  return result == VELMOOR_OK && pixels == expected;
}

// The process's threads, or -1 where /proc does not list them.
int ThreadCount() {
  std::error_code error;
  int count = 0;
  for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end; it.increment(error)) ++count;
  return error ? -1 : count;
}

int UsableProcessors() {
  cpu_set_t allowed;
  return sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
}

TEST(RenderCommandsThreadedAfterFork, ParentAndChildBothDrawWithHelpers) {
#ifdef VELMOOR_TEST_UNDER_TSAN
  GTEST_SKIP() << "ThreadSanitizer ends a forked child of a threaded process as soon as it starts a thread";
#endif
  std::mt19937 rng(5);
  const auto cmds = velmoor::test::RandomOverlappingCommands(rng, kW, kH, 30000, false);
  std::vector<uint32_t> expected(static_cast<size_t>(kW) * kH);
  ASSERT_EQ(VelmoorRaster_RenderCommands(expected.data(), kW, kH, cmds.data(), static_cast<int32_t>(cmds.size()), 0x203040, 1), VELMOOR_OK);
  ASSERT_TRUE(DrawsTheSingleThreadedPixels(cmds, expected));  // the parent's helpers are running now

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(60);  // a child waiting for helpers that do not exist would hang
    if (!DrawsTheSingleThreadedPixels(cmds, expected) || !DrawsTheSingleThreadedPixels(cmds, expected)) _exit(1);
    // Only the forking thread came along: any other thread is a new helper.
    const int threads = ThreadCount();
    _exit(threads == 1 && UsableProcessors() > 1 ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
  EXPECT_NE(WEXITSTATUS(status), 1) << "the child drew other pixels";
  EXPECT_NE(WEXITSTATUS(status), 2) << "the child drew without helpers";
  EXPECT_TRUE(DrawsTheSingleThreadedPixels(cmds, expected));
}

}  // namespace
