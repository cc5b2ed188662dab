// VelmoorGpu_ScoreTags through the export.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/gpu/gpu_test_support.h"
#include "tests/support/gpu_driver_probes.h"
#include "velmoor/gpu.h"

namespace velmoor::test {
namespace {

// Scores arrays of 64-bit masks on the GPU and compares each score with the CPU's popcount of mask
// & query. Masks come from a seeded generator, so a failure repeats with the same data, and one
// helper makes the call and checks both the scores and the sentinels behind them. The tests that
// need real scores use a fixture that skips when they cannot be checked; the refusal test does
// without it.
std::vector<uint64_t> RandomMasks(size_t count, uint32_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<uint64_t> masks(count);
  for (uint64_t& mask : masks) mask = rng() & rng();  // sparser than uniform, so scores spread out
  return masks;
}

// Scores `masks` with exactly the budget they need into an array with
// `extra` sentinel entries behind the last score, and checks every score.
testing::AssertionResult ScoresMatchPopcount(const std::vector<uint64_t>& masks, uint64_t query, size_t extra = 0) {
  std::vector<uint32_t> scores(masks.size() + extra, kSentinel);
  const uint32_t count = static_cast<uint32_t>(masks.size());
  // The budget is 16 bytes per mask, multiplied in 64 bits because a 32-bit product would wrap
  // from 2^28 masks on.
  const uint32_t result = VelmoorGpu_ScoreTags(masks.data(), count, query, scores.data(), uint64_t{16} * count);
  if (result != VELMOOR_OK) return testing::AssertionFailure() << "result " << result;
  for (size_t i = 0; i < scores.size(); ++i) {
    // A score is at most 64, so the sentinel cannot be mistaken for one.
    const uint32_t expected = i < masks.size() ? static_cast<uint32_t>(std::popcount(masks[i] & query)) : kSentinel;
    if (scores[i] != expected)
      return testing::AssertionFailure() << "score " << i << " of " << masks.size() << " is " << scores[i] << ", not " << expected;
  }
  return testing::AssertionSuccess();
}

class GpuScoresChecked : public testing::Test {
 protected:
  void SetUp() override {
    if (const std::string& why = WhyGpuScoresCannotBeChecked(); !why.empty()) GTEST_SKIP() << why;
  }
};

TEST(GpuScoreTags, RefusalsLeaveTheScoresUntouched) {
  const std::vector<uint64_t> masks{1, 2, 3, 4};
  struct Case {
    const char* what;
    bool nullMasks, nullScores;
    uint32_t count;
    uint64_t query, budget;
    uint32_t result;
  };
  // The null and count 0 cases also have budget 0, so they show that bad arguments are reported
  // ahead of the budget. Four masks need 4 * 16 = 64 bytes, hence 63 is one short. The last case
  // claims 4294967295 masks while only four exist, so it must be refused before any are read; a
  // need computed in 32 bits would wrap to 4294967280 and seem covered.
  const Case cases[] = {
      {"null masks", true, false, 4, 1, 0, VELMOOR_INVALID_ARGUMENT},
      {"null scores", false, true, 4, 1, 0, VELMOOR_INVALID_ARGUMENT},
      {"count 0", false, false, 0, 1, 0, VELMOOR_INVALID_ARGUMENT},
      {"query 0", false, false, 4, 0, 64, VELMOOR_INVALID_ARGUMENT},
      {"budget 0", false, false, 4, 1, 0, VELMOOR_OVER_BUDGET},
      {"budget one byte short", false, false, 4, 1, 63, VELMOOR_OVER_BUDGET},
      {"budget short of the largest count", false, false, 0xFFFFFFFFu, 1, uint64_t{16} * 0xFFFFFFFFu - 1, VELMOOR_OVER_BUDGET},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> scores(4, kSentinel);
    EXPECT_EQ(
        VelmoorGpu_ScoreTags(c.nullMasks ? nullptr : masks.data(), c.count, c.query, c.nullScores ? nullptr : scores.data(), c.budget),
        c.result)
        << c.what;
    EXPECT_EQ(scores, std::vector<uint32_t>(4, kSentinel)) << c.what;
  }
}

TEST_F(GpuScoresChecked, CountsAroundOneGroupWriteExactlyTheirScores) {
  // With 256 masks to a group, these counts fall just below, on and above one group. Writing whole
  // groups would overrun by up to 255 entries, which the 300 sentinels would reveal.
  for (const size_t count : {1, 255, 256, 257, 1000}) {
    EXPECT_TRUE(ScoresMatchPopcount(RandomMasks(count, static_cast<uint32_t>(count)), 0x0123456789ABCDEFull, 300)) << count;
  }
}

TEST_F(GpuScoresChecked, QueriesReachBothHalvesOfTheMask) {
  const std::vector<uint64_t> masks{0,
                                    1,
                                    uint64_t{1} << 63,
                                    ~uint64_t{0},
                                    0x8000000000000001ull,
                                    0x00000000FFFFFFFFull,
                                    0xFFFFFFFF00000000ull,
                                    0x5555555555555555ull,
                                    0x0000000100000000ull};
  // Bits 31 and 32 sit on either side of the boundary between the halves: mask 0x0000000100000000
  // scores 1 for query 1 << 32 and 0 for 1 << 31.
  const uint64_t queries[] = {1, uint64_t{1} << 63, ~uint64_t{0}, uint64_t{1} << 31, uint64_t{1} << 32, 0xAAAAAAAAAAAAAAAAull};
  for (const uint64_t query : queries) {
    EXPECT_TRUE(ScoresMatchPopcount(masks, query)) << std::hex << query;
  }
  // A score of 0 must still be written, since the array starts out filled with sentinels.
  EXPECT_TRUE(ScoresMatchPopcount(std::vector<uint64_t>(700, 0), ~uint64_t{0}));
}

TEST_F(GpuScoresChecked, LargeRandomArraysMatchPopcount) {
  // 1,000,003 is 3906 full groups and 67 masks more, so the last group is partly filled.
  EXPECT_TRUE(ScoresMatchPopcount(RandomMasks(1'000'003, 7), 0xF0F0F0F00F0F0F0Full));
}

TEST_F(GpuScoresChecked, MoreMasksThanOneDispatchHoldsAreAllScored) {
  // 65,535 groups of 256 masks is the most one dispatch covers.
  EXPECT_TRUE(ScoresMatchPopcount(RandomMasks(65535 * 256 + 300, 11), 0x00FF00FF00FF00FFull, 16));
}

TEST_F(GpuScoresChecked, ConcurrentCallsEachGetTheirOwnScores) {
  constexpr int kThreads = 4;
  // Ints rather than bools: vector<bool> packs its elements into shared words, so threads writing
  // neighbouring ones would race.
  std::vector<int> good(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] { good[t] = ScoresMatchPopcount(RandomMasks(5000 + 999 * t, t), 0x1111111111111111ull << t) ? 1 : 0; });
  // Joining comes first because the results are read without a lock, and destroying a thread that
  // is still joinable ends the program.
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(good[t], 1) << "thread " << t;
}

}  // namespace
}  // namespace velmoor::test
