// VelmoorGpu_SearchTagFiles as a host calls it. Registered with every GPU
// adapter hidden: the search must never need one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "tests/gpu/tag_fixtures.h"
#include "velmoor/gpu.h"

// Found by argument-dependent lookup, so beside the C type, outside every namespace.
static bool operator==(const VelmoorTagHit& a, const VelmoorTagHit& b) {
  return a.file == b.file && a.index == b.index && a.score == b.score;
}
static void PrintTo(const VelmoorTagHit& hit, std::ostream* os) { *os << "(" << hit.file << ", " << hit.index << ", " << hit.score << ")"; }

namespace velmoor {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSentinel = 0xDEADBEEF;
constexpr uint32_t kNoFile = 0xFFFFFFFF;

// One call's outputs, primed with sentinels so that a write shows.
struct Search {
  explicit Search(size_t k) : hits(k, VelmoorTagHit{kSentinel, kSentinel, kSentinel}) {}
  uint32_t Run(const std::vector<std::basic_string<VelmoorChar16>>& paths, uint64_t query, uint32_t k, uint32_t threads) {
    std::vector<const VelmoorChar16*> pointers;
    for (const auto& path : paths) pointers.push_back(path.c_str());
    return VelmoorGpu_SearchTagFiles(pointers.data(), static_cast<uint32_t>(pointers.size()), query, k, threads, hits.data(), &count,
                                     &failed);
  }
  bool HitsUntouched() const {
    return std::all_of(hits.begin(), hits.end(), [](const VelmoorTagHit& h) { return h.file == kSentinel && h.index == kSentinel; });
  }
  std::vector<VelmoorTagHit> Answer() const { return {hits.begin(), hits.begin() + std::min<size_t>(count, hits.size())}; }

  std::vector<VelmoorTagHit> hits;
  uint32_t count = kSentinel;
  uint32_t failed = kSentinel;
};

// The best k of files searched one after another by the insertion rule,
// each record named by (file, index).
std::vector<VelmoorTagHit> ReferenceAnswer(const std::vector<std::vector<uint64_t>>& files, uint64_t query, uint32_t k) {
  std::vector<uint32_t> scores;
  std::vector<VelmoorTagHit> where;
  for (uint32_t f = 0; f < files.size(); ++f) {
    const std::vector<uint32_t> fileScores = test::PopcountScores(files[f], query);
    scores.insert(scores.end(), fileScores.begin(), fileScores.end());
    for (uint32_t i = 0; i < fileScores.size(); ++i) where.push_back({f, i, fileScores[i]});
  }
  std::vector<VelmoorTagHit> answer;
  for (const test::ScoredRecord& r : test::InsertionTopK(scores, k)) answer.push_back(where[r.index]);
  return answer;
}

class SearchTagFilesTest : public ::testing::Test {
 protected:
  std::basic_string<VelmoorChar16> Write(const std::string& name, const std::vector<uint64_t>& masks) {
    return test::ToExportPath(folder_.Write(name, test::TagIndexBytes(masks)));
  }
  test::FixtureFolder folder_{"search_tag_files"};
};

TEST_F(SearchTagFilesTest, RefusedArgumentsWriteNothing) {
  const auto path = Write("valid.vmgi", {1, 2, 3});
  const auto missing = test::ToExportPath(folder_.path() / "missing.vmgi");
  const VelmoorChar16* one[] = {path.c_str()};
  const VelmoorChar16* withNull[] = {path.c_str(), nullptr};
  // The checks come before any file: a missing one does not turn these into 5.
  const VelmoorChar16* missingThenNull[] = {missing.c_str(), nullptr};
  struct Case {
    const char* what;
    const VelmoorChar16* const* paths;
    uint32_t fileCount;
    uint64_t query;
    uint32_t k;
    bool nullHits, nullCount;
  };
  const Case cases[] = {
      {"null path list", nullptr, 1, 1, 4, false, false},
      {"empty path list", one, 0, 1, 4, false, false},
      {"a null path", withNull, 2, 1, 4, false, false},
      {"a null path after a missing file", missingThenNull, 2, 1, 4, false, false},
      {"query 0", one, 1, 0, 4, false, false},
      {"k 0", one, 1, 1, 0, false, false},
      {"null hits", one, 1, 1, 4, true, false},
      {"null hitCount", one, 1, 1, 4, false, true},
  };
  for (const Case& c : cases) {
    Search out(4);
    EXPECT_EQ(VelmoorGpu_SearchTagFiles(c.paths, c.fileCount, c.query, c.k, 0, c.nullHits ? nullptr : out.hits.data(),
                                        c.nullCount ? nullptr : &out.count, &out.failed),
              VELMOOR_INVALID_ARGUMENT)
        << c.what;
    EXPECT_TRUE(out.HitsUntouched()) << c.what;
    EXPECT_EQ(out.count, kSentinel) << c.what;
    EXPECT_EQ(out.failed, kSentinel) << c.what;
  }
}

TEST_F(SearchTagFilesTest, AFileThatCannotBeSearchedGivesFiveWithItsPosition) {
  const auto good = Write("good.vmgi", {0x3, 0x1});
  fs::create_directories(folder_.path() / "folder.vmgi");
  std::vector<std::byte> badMagic = test::TagIndexBytes({1});
  badMagic[0] = std::byte{'X'};
  std::vector<std::byte> cut = test::TagIndexBytes({1, 2});
  cut.pop_back();
  struct Case {
    const char* what;
    std::basic_string<VelmoorChar16> bad;
  };
  const Case cases[] = {
      {"missing file", test::ToExportPath(folder_.path() / "missing.vmgi")},
      {"empty file", test::ToExportPath(folder_.Write("empty.vmgi", {}))},
      {"header only", test::ToExportPath(folder_.Write("header.vmgi", test::TagIndexBytes({})))},
      {"wrong magic", test::ToExportPath(folder_.Write("magic.vmgi", badMagic))},
      {"one byte short", test::ToExportPath(folder_.Write("cut.vmgi", cut))},
      {"a folder", test::ToExportPath(folder_.path() / "folder.vmgi")},
      {"empty path", {}},
      {"a lone surrogate that stands for no byte", test::ToExportPath((folder_.path() / "tag").u16string() + u'\xD800' + u".vmgi")},
  };
  for (const Case& c : cases) {
    for (const uint32_t at : {0u, 2u}) {
      std::vector<std::basic_string<VelmoorChar16>> paths{good, good, good};
      paths[at] = c.bad;
      for (const uint32_t threads : {1u, 0u}) {
        Search out(4);
        EXPECT_EQ(out.Run(paths, 0x3, 4, threads), VELMOOR_FILE_INVALID) << c.what << " at " << at;
        EXPECT_EQ(out.failed, at) << c.what;
        EXPECT_EQ(out.count, 0u) << c.what;
        EXPECT_TRUE(out.HitsUntouched()) << c.what;
      }
    }
  }
  // failedFile is optional, on failure and on success.
  const VelmoorChar16* missing[] = {cases[0].bad.c_str()};
  const VelmoorChar16* valid[] = {good.c_str()};
  Search out(4);
  EXPECT_EQ(VelmoorGpu_SearchTagFiles(missing, 1, 3, 4, 1, out.hits.data(), &out.count, nullptr), VELMOOR_FILE_INVALID);
  EXPECT_EQ(VelmoorGpu_SearchTagFiles(valid, 1, 3, 4, 1, out.hits.data(), &out.count, nullptr), VELMOOR_OK);
  EXPECT_EQ(out.Answer(), (std::vector<VelmoorTagHit>{{0, 0, 2}, {0, 1, 1}}));
}

// A file replaced over and over (a new version renamed over its name) while
// it is searched: each call either answers for one version or gives 5 with
// the file's position; nothing else, and some call sees the change.
TEST_F(SearchTagFilesTest, AFileReplacedDuringTheSearchGivesFiveAndNeverAMixedAnswer) {
  const std::vector<uint64_t> a(20'000, 0x1), b(20'000, 0x3);
  const auto path = Write("index.vmgi", a);
  const auto other = Write("other.vmgi", {0x7});
  const std::vector<std::basic_string<VelmoorChar16>> paths{other, path, path};
  const std::vector<VelmoorTagHit> answerA = ReferenceAnswer({{0x7}, a, a}, 0x3, 3);
  const std::vector<VelmoorTagHit> answerB = ReferenceAnswer({{0x7}, b, b}, 0x3, 3);
  // Stopped and joined however the test ends.
  const std::jthread replacer([&](const std::stop_token& stop) {
    test::FixtureFolder versions("search_tag_files_versions");
    const auto bytesA = test::TagIndexBytes(a), bytesB = test::TagIndexBytes(b);
    for (int n = 0; !stop.stop_requested(); ++n) {
      std::error_code failed;
      fs::rename(versions.Write("next.vmgi", n % 2 == 0 ? bytesB : bytesA), folder_.path() / "index.vmgi", failed);
    }
  });
  int changed = 0;
  for (int call = 0; call < 2000 && changed < 3; ++call) {
    Search out(3);
    const uint32_t result = out.Run(paths, 0x3, 3, call % 2 == 0 ? 1 : 0);
    if (result == VELMOOR_FILE_INVALID) {
      EXPECT_TRUE(out.failed == 1 || out.failed == 2) << out.failed;
      EXPECT_TRUE(out.HitsUntouched());
      ++changed;
      continue;
    }
    ASSERT_EQ(result, VELMOOR_OK);
    const std::vector<VelmoorTagHit> answer = out.Answer();
    ASSERT_TRUE(answer == answerA || answer == answerB) << ::testing::PrintToString(answer);
  }
  EXPECT_GT(changed, 0) << "no call saw the file replaced";
}

TEST_F(SearchTagFilesTest, AnswersAsTheInsertionRuleOverTheFilesOneAfterAnother) {
  std::mt19937_64 random(21);
  for (const size_t fileCount : {size_t{1}, size_t{3}, size_t{40}, size_t{1000}}) {
    std::vector<std::vector<uint64_t>> files(fileCount);
    std::vector<std::basic_string<VelmoorChar16>> paths;
    size_t total = 0;
    for (size_t f = 0; f < fileCount; ++f) {
      // Few bits, so that scores tie often and many records score 0.
      files[f].resize(1 + random() % (fileCount > 100 ? 60 : 3000));
      for (uint64_t& m : files[f]) m = random() & random() & random() & 0x8000'0F00'00F0'000Full;
      total += files[f].size();
      paths.push_back(Write("f" + std::to_string(f) + ".vmgi", files[f]));
    }
    // Over many files each call costs thousands of file operations (slow
    // under Wine), so those take one query and a k above the records.
    const bool many = fileCount > 100;
    const std::vector<uint64_t> queries =
        many ? std::vector<uint64_t>{0x8000'0F00'00F0'000F} : std::vector<uint64_t>{0x8000'0F00'00F0'000F, 0x0000'0100'0010'0003};
    const std::vector<size_t> ks = many ? std::vector<size_t>{total + 5} : std::vector<size_t>{1, 7, total / 2, total + 5};
    for (const uint64_t query : queries) {
      for (const size_t kWanted : ks) {
        const auto k = static_cast<uint32_t>(kWanted);
        const std::vector<VelmoorTagHit> expected = ReferenceAnswer(files, query, k);
        for (const uint32_t threads : {1u, 0u}) {
          Search out(k);
          ASSERT_EQ(out.Run(paths, query, k, threads), VELMOOR_OK) << fileCount << " files";
          EXPECT_EQ(out.failed, kNoFile);
          ASSERT_EQ(out.Answer(), expected) << fileCount << " files, k " << k << ", threads " << threads;
          // Nothing past the answer is written.
          EXPECT_TRUE(
              std::all_of(out.hits.begin() + out.count, out.hits.end(), [](const VelmoorTagHit& h) { return h.file == kSentinel; }));
        }
      }
    }
  }
}

TEST_F(SearchTagFilesTest, ThreadsBeyondTheCoresAndTheWorkAnswerTheSame) {
  const auto path = Write("small.vmgi", {0x1, 0x3, 0x7, 0x3});
  const std::vector<VelmoorTagHit> expected{{0, 2, 3}, {0, 1, 2}, {0, 3, 2}};
  for (const uint32_t threads : {1u, 64u, 5000u, 0xFFFFFFFFu}) {
    Search out(3);
    ASSERT_EQ(out.Run({path}, 0x7, 3, threads), VELMOOR_OK) << threads;
    EXPECT_EQ(out.Answer(), expected) << threads;
  }
}

// On POSIX a name is bytes: one that is not UTF-8 is reached through its
// bytes escaped as lone surrogates U+DC80..U+DCFF, as Python's os.fsdecode
// gives them.
TEST_F(SearchTagFilesTest, ANameThatIsNotUtf8IsReachedThroughItsEscapedBytes) {
  if (fs::path::preferred_separator != '/') GTEST_SKIP() << "names on Windows are UTF-16 already; nothing is escaped there";
  const std::string bytes = "bad\xff\xc3(.vmgi";
  const fs::path name = folder_.path() / fs::path(bytes);
  folder_.Write(name.filename(), test::TagIndexBytes({0x1, 0x3}));
  const std::u16string escaped = folder_.path().u16string() + u"/bad\xDCFF\xDCC3(.vmgi";
  Search out(2);
  ASSERT_EQ(out.Run({test::ToExportPath(escaped)}, 0x3, 2, 1), VELMOOR_OK);
  EXPECT_EQ(out.Answer(), (std::vector<VelmoorTagHit>{{0, 1, 2}, {0, 0, 1}}));
  // A surrogate below U+DC80 stands for no byte a decoder would have escaped.
  Search refused(2);
  EXPECT_EQ(refused.Run({test::ToExportPath(folder_.path().u16string() + u"/bad\xDC7F.vmgi")}, 0x3, 2, 1), VELMOOR_FILE_INVALID);
}

}  // namespace
}  // namespace velmoor
