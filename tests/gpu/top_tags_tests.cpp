// VelmoorGpu_TopTags as a host calls it. Argument, file, budget and
// no-adapter paths run everywhere; answers that need the GPU's scores skip
// where the known-answer probe finds no adapter or a broken driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "tests/gpu/tag_fixtures.h"
#include "tests/support/gpu_driver_probes.h"
#include "velmoor/gpu.h"

namespace velmoor {
namespace {

using test::ScoredRecord;

// Fills the outputs before a call, so that a write shows up afterwards. No real result looks like
// it: a score is at most 64, and an index this high would need a file of over three billion
// records.
constexpr uint32_t kSentinel = 0xDEADBEEF;
// At sixteen bytes per record this covers 2^36 records, so a search given it does not fail for its
// budget.
constexpr uint64_t kPlenty = uint64_t{1} << 40;

// The caller's side of one search: two arrays of k entries and the count. Make a fresh one for
// each call, since the checks rely on the sentinel still being in place beforehand.
struct Outputs {
  explicit Outputs(size_t k) : indices(k, kSentinel), scores(k, kSentinel) {}
  // Looks at the two arrays only. The count is checked apart, because refused arguments leave it
  // at the sentinel while file and budget failures set it to 0.
  bool Untouched() const {
    return std::all_of(indices.begin(), indices.end(), [](uint32_t v) { return v == kSentinel; }) &&
           std::all_of(scores.begin(), scores.end(), [](uint32_t v) { return v == kSentinel; });
  }
  // Pairs index and score for the entries the count claims. The second bound keeps a count still
  // at the sentinel from reading past the arrays.
  std::vector<ScoredRecord> Answer() const {
    std::vector<ScoredRecord> out;
    for (uint32_t r = 0; r < count && r < indices.size(); ++r) out.push_back({indices[r], scores[r]});
    return out;
  }
  std::vector<uint32_t> indices, scores;
  uint32_t count = kSentinel;
};

class TopTagsTest : public ::testing::Test {
 protected:
  std::basic_string<VelmoorChar16> WriteIndex(const std::string& name, const std::vector<uint64_t>& masks) {
    return test::ToExportPath(folder_.Write(name, test::TagIndexBytes(masks)));
  }
  // The export gets bare pointers with no lengths, so k must not exceed the size out was built
  // with. Calls that need a null argument go to the export directly.
  uint32_t Search(const std::basic_string<VelmoorChar16>& path, uint64_t query, uint32_t k, Outputs& out, uint64_t budget) {
    return VelmoorGpu_TopTags(path.c_str(), query, k, out.indices.data(), out.scores.data(), &out.count, budget);
  }
  test::FixtureFolder folder_{"top_tags"};
};

TEST_F(TopTagsTest, RefusedArgumentsWriteNothing) {
  const auto path = WriteIndex("valid.vmgi", {1, 2, 3});
  // Checked before the file: a missing one does not turn these into 5.
  const auto missing = test::ToExportPath(folder_.path() / "missing.vmgi");
  struct Case {
    const char* what;
    bool nullPath, nullIndices, nullScores, nullCount;
    uint64_t query;
    uint32_t k;
    bool missingFile;
  };
  // Each row spoils one argument of a call that is otherwise in order; the last two also point at
  // a missing file, to pin down which check comes first.
  const Case cases[] = {
      {"null path", true, false, false, false, 1, 1, false},
      {"null outIndices", false, true, false, false, 1, 1, false},
      {"null outScores", false, false, true, false, 1, 1, false},
      {"null outCount", false, false, false, true, 1, 1, false},
      {"query 0", false, false, false, false, 0, 1, false},
      {"k 0", false, false, false, false, 1, 0, false},
      {"query 0, missing file", false, false, false, false, 0, 1, true},
      {"null outCount, missing file", false, false, false, true, 1, 1, true},
  };
  for (const Case& c : cases) {
    Outputs out(4);
    const auto& file = c.missingFile ? missing : path;
    EXPECT_EQ(VelmoorGpu_TopTags(c.nullPath ? nullptr : file.c_str(), c.query, c.k, c.nullIndices ? nullptr : out.indices.data(),
                                 c.nullScores ? nullptr : out.scores.data(), c.nullCount ? nullptr : &out.count, kPlenty),
              VELMOOR_INVALID_ARGUMENT)
        << c.what;
    EXPECT_EQ(out.count, kSentinel) << c.what;
    EXPECT_TRUE(out.Untouched()) << c.what;
  }
}

TEST_F(TopTagsTest, FilesThatAreNotTagIndexesGiveFiveWithCountZero) {
  const std::vector<std::byte> valid = test::TagIndexBytes({1, 2});
  // Works on a copy, so each case differs from a valid two-record index by its own change alone.
  auto changed = [&](auto change) {
    std::vector<std::byte> bytes = valid;
    change(bytes);
    return bytes;
  };
  // A name a careless conversion of the unpaired surrogate below would reach.
  folder_.Write(u"tag\uFFFD.vmgi", valid);
  // The name reached if the unpaired surrogate were simply dropped. The file is valid, so such a
  // conversion would open it and the case would not get its 5.
  folder_.Write(u"tag.vmgi", valid);
  std::filesystem::create_directories(folder_.path() / "folder.vmgi");
  struct Case {
    const char* what;
    std::basic_string<VelmoorChar16> path;
  };
  // The changes to bytes 3, 4 and 24 leave the length intact, so only the header's content can
  // give them away; one byte more or less leaves the header intact and breaks the length instead.
  const Case cases[] = {
      {"missing file", test::ToExportPath(folder_.path() / "missing.vmgi")},
      {"a folder", test::ToExportPath(folder_.path() / "folder.vmgi")},
      {"empty path", {}},
      {"unpaired surrogate", test::ToExportPath((folder_.path() / "tag").u16string() + u'\xD800' + u".vmgi")},
      {"empty file", test::ToExportPath(folder_.Write("empty.vmgi", {}))},
      {"31 bytes", test::ToExportPath(folder_.Write("short.vmgi", changed([](auto& b) { b.resize(31); })))},
      {"header only", test::ToExportPath(folder_.Write("header.vmgi", test::TagIndexBytes({})))},
      {"one byte more", test::ToExportPath(folder_.Write("long.vmgi", changed([](auto& b) { b.push_back(std::byte{0}); })))},
      {"one byte less", test::ToExportPath(folder_.Write("cut.vmgi", changed([](auto& b) { b.pop_back(); })))},
      {"version 2", test::ToExportPath(folder_.Write("v2.vmgi", changed([](auto& b) { b[4] = std::byte{2}; })))},
      {"record size 16", test::ToExportPath(folder_.Write("rs16.vmgi", changed([](auto& b) { b[24] = std::byte{16}; })))},
      {"wrong magic", test::ToExportPath(folder_.Write("magic.vmgi", changed([](auto& b) { b[3] = std::byte{'J'}; })))},
  };
  for (const Case& c : cases) {
    // Budget 0 would give 3 for a valid index with records, so getting 5 here shows that the file
    // is judged before the budget.
    for (const uint64_t budget : {uint64_t{0}, kPlenty}) {
      Outputs out(4);
      EXPECT_EQ(Search(c.path, ~uint64_t{0}, 4, out, budget), VELMOOR_FILE_INVALID) << c.what << ", budget " << budget;
      EXPECT_EQ(out.count, 0u) << c.what;
      EXPECT_TRUE(out.Untouched()) << c.what;
    }
  }
}

TEST_F(TopTagsTest, ABudgetBelowSixteenBytesPerRecordGivesThree) {
  const auto path = WriteIndex("ten.vmgi", std::vector<uint64_t>(10, 0xFF));
  // Ten records need 160 bytes; 159 is the largest budget that must still be refused.
  for (const uint64_t budget : {uint64_t{0}, uint64_t{1}, uint64_t{16 * 10 - 1}}) {
    Outputs out(4);
    EXPECT_EQ(Search(path, 0xFF, 4, out, budget), VELMOOR_OVER_BUDGET) << budget;
    EXPECT_EQ(out.count, 0u) << budget;
    EXPECT_TRUE(out.Untouched()) << budget;
  }
}

TEST_F(TopTagsTest, TheScorersOutcomeDecidesTheResult) {
  // With no adapter the scorer's 2 comes back with nothing written; with one,
  // a budget of exactly 16 bytes per record is enough. A driver that reports
  // success without writing the scores leaves whatever the memory held, and
  // a search over that answers nothing reliable.
  const auto path = WriteIndex("ten.vmgi", std::vector<uint64_t>(10, 0xFF));
  const uint64_t mask = 0xFF;
  uint32_t score = 0;
  const uint32_t scorer = VelmoorGpu_ScoreTags(&mask, 1, 0xFF, &score, 16);
  // Skips only when the scorer claims success but the probe distrusts it. A scorer that fails
  // outright goes on to the checks below, which need no GPU.
  if (const std::string& why = test::WhyGpuScoresCannotBeChecked(); scorer == VELMOOR_OK && !why.empty()) GTEST_SKIP() << why;
  Outputs out(4);
  EXPECT_EQ(Search(path, 0xFF, 4, out, 16 * 10), scorer);
  if (scorer == VELMOOR_OK) {
    // All ten records score 8, so the order comes from the tie rule alone: earlier records stay
    // ahead, and k of 4 keeps 0 to 3.
    EXPECT_EQ(out.Answer(), (std::vector<ScoredRecord>{{0, 8}, {1, 8}, {2, 8}, {3, 8}}));
  } else {
    EXPECT_EQ(out.count, 0u);
    EXPECT_TRUE(out.Untouched());
  }
}

TEST_F(TopTagsTest, AnswersFollowTheInsertionRuleOnTheGpu) {
  if (const std::string& why = test::WhyGpuScoresCannotBeChecked(); !why.empty()) GTEST_SKIP() << why;
  for (const test::TopTagsCase& c : test::TopTagsCases()) {
    Outputs out(c.k);
    // The budget is exactly what the records need, so a search that asked for more would fail
    // here.
    ASSERT_EQ(Search(WriteIndex("case.vmgi", c.masks), c.query, c.k, out, 16 * c.masks.size()), VELMOOR_OK) << c.what;
    EXPECT_EQ(out.Answer(), c.expected) << c.what;
  }
}

TEST_F(TopTagsTest, RandomIndexesMatchACpuScanOnTheGpu) {
  if (const std::string& why = test::WhyGpuScoresCannotBeChecked(); !why.empty()) GTEST_SKIP() << why;
  // The fixed seed gives the same masks and queries on each run, so a failure can be repeated.
  std::mt19937_64 random(77);
  // Sparse masks and sparse queries give many ties and many zero scores;
  // 70,000 records span several hundred thread groups.
  for (const size_t n : {size_t{1}, size_t{257}, size_t{70000}}) {
    std::vector<uint64_t> masks(n);
    // A bit survives three draws one time in eight, and the query's two draws one time in four, so
    // a record scores about 64 / 32 = 2 on average.
    for (uint64_t& m : masks) m = random() & random() & random();
    const auto path = WriteIndex("random.vmgi", masks);
    for (const uint32_t k : {1u, 10u, 1000u}) {
      // A query of 0 is refused as an invalid argument, so it is drawn again until some bit is
      // set.
      uint64_t query = 0;
      while (query == 0) query = random() & random();
      Outputs out(k);
      ASSERT_EQ(Search(path, query, k, out, kPlenty), VELMOOR_OK) << n << " records, k " << k;
      // Comparing whole vectors checks the number of hits and their order along with the scores.
      EXPECT_EQ(out.Answer(), test::InsertionTopK(test::PopcountScores(masks, query), k)) << n << " records, k " << k;
    }
  }
}

}  // namespace
}  // namespace velmoor
