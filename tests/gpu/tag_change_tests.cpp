// How the tag searches tell that a file changed while they read it: the
// rules for trusting a file's change time, the open file's look at itself,
// and both searches racing a writer that rewrites the file in place.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <stop_token>
#include <thread>
#include <vector>

#include "gpu/tags/change_stamps.h"
#include "gpu/tags/read_only_file.h"
#include "gpu/tags/search_tag_files.h"
#include "gpu/tags/top_tags.h"
#include "tests/gpu/in_place_writer.h"
#include "tests/gpu/tag_fixtures.h"

namespace velmoor::test {
namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kSecond = 1'000'000'000;
constexpr int64_t kTick = 4 * kMs;

TEST(ChangeStamps, WaitsOnlyWhileALaterChangeCouldLeaveTheStampAsItIs) {
  const int64_t fine = 1'700'000'000 * kSecond + 123'456'789;  // nanosecond stamps
  const int64_t tenMs = 1'700'000'000 * kSecond + 120'000'000;
  const int64_t whole = 1'700'000'000 * kSecond;  // a file system of whole seconds
  EXPECT_EQ(StampGranularity(fine), 1);
  EXPECT_EQ(StampGranularity(tenMs), 10 * kMs);
  EXPECT_EQ(StampGranularity(whole), 2 * kSecond);
  struct Case {
    const char* what;
    int64_t stamp, now, settle, quiet;
  };
  const Case cases[] = {
      {"changed in this tick", fine, fine, 1 + kTick, kQuietPeriod},
      {"changed a tick ago", fine, fine + kTick + 1, 0, kQuietPeriod - kTick - 1},
      {"quiet for longer than the period", fine, fine + kQuietPeriod, 0, 0},
      {"a coarse stamp half a second old", whole, whole + kSecond / 2, 2 * kSecond + kTick - kSecond / 2,
       2 * kSecond + kTick - kSecond / 2},
      {"a stamp from a tick ahead (fine-grained stamps)", fine + kTick, fine, 1 + 2 * kTick, kQuietPeriod + kTick},
      {"a stamp far in the future: no change now can repeat it", fine + 2 * kSecond, fine, 0, 0},
      {"a stamp from long ago", fine - 3600 * kSecond, fine, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettleWait(c.stamp, c.now, kTick), c.settle) << c.what;
    EXPECT_EQ(QuietWait(c.stamp, c.now, kTick), c.quiet) << c.what;
  }
}

class TagChangeTest : public ::testing::Test {
 protected:
  FixtureFolder folder_{"tag_change"};
};

// A change made the moment after the open, while the file's last change is
// still in the file system's current step, must still move what the open
// file says of itself; where open files shut writers out, no writer can
// begin.
TEST_F(TagChangeTest, AChangeThatBeginsJustAfterTheOpenIsSeen) {
  const std::vector<std::byte> first = TagIndexBytes({1, 2, 3}), second = TagIndexBytes({3, 2, 1});
  for (int round = 0; round < 20; ++round) {
    const auto path = folder_.Write("index.vmgi", first);
    ReadOnlyFile file;
    ASSERT_EQ(file.Open(ToExportPath(path).c_str()), OpenOutcome::kOpened);
    InPlaceWriter writer(path);
    if (kOpenFilesShutOutWriters) {
      EXPECT_FALSE(writer.Open()) << "a writer opened a file held for reading";
      continue;
    }
    ASSERT_TRUE(writer.Write(second));
    EXPECT_FALSE(file.Unchanged()) << "round " << round;
    EXPECT_FALSE(file.ConfirmUnchanged()) << "round " << round;
  }
}

// Two versions of 32,768 records: A scores 1 on records 0..16383 and 2 on
// the rest for query 3, B the reverse; a file caught half rewritten gives an
// answer of neither. A writer rewrites the file with one write per version,
// over and over (back to back, or a millisecond apart, which leaves a
// search time to finish between two writes), while each search runs again
// and again.
uint32_t PopcountScorer(const uint64_t* masks, uint32_t count, uint64_t query, uint32_t* scores, uint64_t) noexcept {
  for (uint32_t i = 0; i < count; ++i) scores[i] = static_cast<uint32_t>(std::popcount(masks[i] & query));
  return VELMOOR_OK;
}

using Search = std::vector<uint32_t> (*)(const VelmoorChar16* path, uint32_t& result);

std::vector<uint32_t> SearchWithTopTags(const VelmoorChar16* path, uint32_t& result) {
  uint32_t indices[2], scores[2], count = 0;
  result = FindTopTags(path, 3, 2, indices, scores, &count, UINT64_MAX, PopcountScorer);
  return std::vector<uint32_t>(indices, indices + (result == VELMOOR_OK ? count : 0));
}

std::vector<uint32_t> SearchWithSearchTagFiles(const VelmoorChar16* path, uint32_t& result) {
  VelmoorTagHit hits[2];
  uint32_t count = 0;
  result = SearchTagFiles(&path, 1, 3, 2, 0, hits, &count, nullptr);
  std::vector<uint32_t> indices;
  for (uint32_t r = 0; result == VELMOOR_OK && r < count; ++r) indices.push_back(hits[r].index);
  return indices;
}

TEST_F(TagChangeTest, ASearchRacingAnInPlaceWriterAnswersForOneVersionOrSaysTheFileChanged) {
  constexpr uint32_t kRecords = TwoVersions::kRecords;
  const TwoVersions versions = TwoVersionsOfOneFile();
  const std::vector<std::byte>& bytesA = versions.a;
  const std::vector<std::byte>& bytesB = versions.b;
  const std::vector<uint32_t> answerA{kRecords / 2, kRecords / 2 + 1}, answerB{0, 1};
  for (const int pauseUs : {0, 1000}) {
    const auto path = folder_.Write("index.vmgi", bytesA);
    const auto exportPath = ToExportPath(path);
    std::atomic<int> writes{0};
    // Stopped and joined however the test ends.
    const std::jthread writing([&](const std::stop_token& stop) {
      InPlaceWriter writer(path);
      for (int n = 0; !stop.stop_requested() && writer.Write(n % 2 == 0 ? bytesB : bytesA); ++n) {
        writes.fetch_add(1);
        if (pauseUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(pauseUs));
      }
    });
    while (writes.load() < 2) std::this_thread::yield();
    for (const auto& [name, search] : {std::pair{"TopTags", &SearchWithTopTags}, std::pair{"SearchTagFiles", &SearchWithSearchTagFiles}}) {
      int answered = 0, changed = 0;
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
      while (std::chrono::steady_clock::now() < end) {
        uint32_t result = 0;
        const std::vector<uint32_t> answer = search(exportPath.c_str(), result);
        if (result == VELMOOR_FILE_INVALID) {
          ++changed;
          continue;
        }
        ASSERT_EQ(result, VELMOOR_OK) << name;
        ASSERT_TRUE(answer == answerA || answer == answerB) << name << " answered (" << answer.at(0) << ", " << answer.at(1)
                                                            << ") for a file half rewritten, writes " << pauseUs << " us apart";
        ++answered;
      }
      std::printf("%s, writes %d us apart: %d answers, %d times the file changed\n", name, pauseUs, answered, changed);
    }
  }
}

}  // namespace
}  // namespace velmoor::test
