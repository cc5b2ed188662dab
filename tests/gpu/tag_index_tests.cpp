// The tag index reader, the top-K selection and the search around them,
// tested on the library's internals with a CPU scorer, so they run wherever
// the tests do.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include "common/export_boundary.h"
#include "common/result.h"
#include "gpu/tags/copy_on_threads.h"
#include "gpu/tags/read_only_file.h"
#include "gpu/tags/tag_index_format.h"
#include "gpu/tags/tag_index_reader.h"
#include "gpu/tags/top_k.h"
#include "gpu/tags/top_tags.h"
#include "tests/gpu/tag_fixtures.h"
#include "tests/support/allocation_counter.h"

namespace velmoor {
namespace {

using test::ScoredRecord;

std::vector<uint64_t> ToVector(const WorkingArray<uint64_t>& a) { return {a.data(), a.data() + a.size()}; }

// A file's bytes held in memory, read as the reader reads a file, failing
// any read that reaches past `readable` bytes (a file cut short meanwhile).
class MemoryBytes final : public ByteSource {
 public:
  explicit MemoryBytes(std::span<const std::byte> bytes, uint64_t readable = UINT64_MAX) : bytes_(bytes), readable_(readable) {}
  uint64_t Size() const noexcept override { return bytes_.size(); }
  bool ReadAt(uint64_t offset, std::span<std::byte> into) noexcept override {
    if (offset > bytes_.size() || into.size() > bytes_.size() - offset || offset + into.size() > readable_) return false;
    std::memcpy(into.data(), bytes_.data() + offset, into.size());
    ++reads;
    return true;
  }
  std::atomic<int> reads{0};  // the reader may read from several threads

 private:
  std::span<const std::byte> bytes_;
  uint64_t readable_;
};

TEST(TagIndexHeader, ChecksRunInOrderAndTheSizeMustBeExact) {
  using Bytes = std::vector<std::byte>;
  const auto set32 = [](size_t offset, uint32_t v) { return [=](Bytes& b) { StoreLe32(b.data() + offset, v); }; };
  const auto set64 = [](size_t offset, uint64_t v) { return [=](Bytes& b) { StoreLe64(b.data() + offset, v); }; };
  const auto both = [](std::function<void(Bytes&)> a, std::function<void(Bytes&)> b) { return [=](Bytes& bytes) { a(bytes), b(bytes); }; };
  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
    TagIndexFault expected;
  };
  const Case cases[] = {
      {"valid", [](Bytes&) {}, TagIndexFault::kNone},
      {"reserved and free bytes hold anything",
       [](Bytes& b) {
         for (size_t i : {8, 9, 12, 15, 28, 29, 31, 32, 47, 56}) b[i] = std::byte{0xFF};
       },
       TagIndexFault::kNone},
      {"empty", [](Bytes& b) { b.clear(); }, TagIndexFault::kShorterThanHeader},
      {"31 bytes", [](Bytes& b) { b.resize(31); }, TagIndexFault::kShorterThanHeader},
      {"32 bytes, no records", both([](Bytes& b) { b.resize(32); }, set64(16, 0)), TagIndexFault::kRecordCount},
      {"32 bytes claiming two records", [](Bytes& b) { b.resize(32); }, TagIndexFault::kFileSize},
      {"one byte more", [](Bytes& b) { b.push_back(std::byte{0}); }, TagIndexFault::kFileSize},
      {"one byte less", [](Bytes& b) { b.pop_back(); }, TagIndexFault::kFileSize},
      {"wrong magic", set32(0, 0x4A474D56), TagIndexFault::kMagic},
      {"magic stored big-endian", set32(0, 0x564D4749), TagIndexFault::kMagic},
      {"version 2", set32(4, 2), TagIndexFault::kVersion},
      {"version 0", set32(4, 0), TagIndexFault::kVersion},
      {"record size 16", set32(24, 16), TagIndexFault::kRecordSize},
      {"record count 0", set64(16, 0), TagIndexFault::kRecordCount},
      {"record count 2^32", set64(16, uint64_t{1} << 32), TagIndexFault::kRecordCount},
      {"record count 2^32 - 1 on a small file", set64(16, 0xFFFFFFFF), TagIndexFault::kFileSize},
      // 32 + 24 x (2 + 2^61) wraps to this file's size in 64 bits.
      {"record count whose size wraps", set64(16, 2 + (uint64_t{1} << 61)), TagIndexFault::kRecordCount},
      {"record count 1 on a file of two", set64(16, 1), TagIndexFault::kFileSize},
      {"magic before version", both(set32(0, 0), set32(4, 2)), TagIndexFault::kMagic},
      {"version before record size", both(set32(4, 2), set32(24, 16)), TagIndexFault::kVersion},
      {"record size before count", both(set32(24, 16), set64(16, 0)), TagIndexFault::kRecordSize},
      {"count before file size", both(set64(16, 0), [](Bytes& b) { b.pop_back(); }), TagIndexFault::kRecordCount},
  };
  for (const Case& c : cases) {
    Bytes bytes = test::TagIndexBytes({0x1234, 0x8000000000000001});
    c.change(bytes);
    uint64_t count = 99;
    EXPECT_EQ(CheckTagIndex(bytes, count), c.expected) << c.what;
    EXPECT_EQ(count, c.expected == TagIndexFault::kNone ? 2u : 0u) << c.what;

    WorkingArray<uint64_t> masks;
    masks.Allocate(3, false);
    MemoryBytes file(bytes);
    EXPECT_EQ(ReadTagMasks(file, masks), c.expected == TagIndexFault::kNone ? kOk : kFileInvalid) << c.what;
    EXPECT_EQ(masks.size(), c.expected == TagIndexFault::kNone ? 2u : 0u) << c.what;
  }
}

TEST(TagIndexReader, CopiesEveryMaskWhateverTheReadSizeAndAlignment) {
  std::mt19937_64 random(11);
  for (const size_t count : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{63}, size_t{64}, size_t{191}, size_t{192}, size_t{1000}}) {
    std::vector<uint64_t> masks(count);
    for (uint64_t& m : masks) m = random();
    const std::vector<std::byte> file = test::TagIndexBytes(masks);
    std::vector<std::byte> shifted(file.size() + 3);
    std::memcpy(shifted.data() + 3, file.data(), file.size());
    for (const size_t perRead : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, size_t{100}, kTagRecordsPerRead}) {
      MemoryBytes bytes(std::span<const std::byte>(shifted).subspan(3));
      WorkingArray<uint64_t> read;
      ASSERT_EQ(ReadTagMasks(bytes, read, perRead), kOk) << count << " records, " << perRead << " a read";
      EXPECT_EQ(ToVector(read), masks) << count << " records, " << perRead << " a read";
      // Large reads: a file of 1,000 records at 100 a read takes few more than 10.
      if (count == 1000 && perRead == 100) EXPECT_LE(bytes.reads.load(), 20);
    }
  }
}

TEST(TagIndexReader, AFileCutShortWhileReadIsRefused) {
  const std::vector<std::byte> file = test::TagIndexBytes(std::vector<uint64_t>(500, 0x5));
  for (const uint64_t readable : {uint64_t{0}, uint64_t{31}, uint64_t{32}, uint64_t{33}, uint64_t{5000}, uint64_t{file.size() - 1}}) {
    MemoryBytes bytes(file, readable);
    WorkingArray<uint64_t> read;
    EXPECT_EQ(ReadTagMasks(bytes, read, 7), kFileInvalid) << readable;
    EXPECT_EQ(read.size(), 0u) << readable;
  }
}

TEST(TagIndexReader, ReadsALargeFileInPartsOnSeveralThreads) {
  // Enough records for several parts, not a multiple of any part or read size.
  std::vector<uint64_t> masks(3 * (size_t{1} << 18) + 12345);
  std::mt19937_64 random(12);
  for (uint64_t& m : masks) m = random();
  const std::vector<std::byte> file = test::TagIndexBytes(masks);
  for (const unsigned threads : {1u, 2u, 3u, 8u}) {
    for (const size_t perRead : {size_t{1000}, kTagRecordsPerRead}) {
      MemoryBytes bytes(file);
      WorkingArray<uint64_t> read;
      ASSERT_EQ(ReadTagMasks(bytes, read, perRead, threads), kOk) << threads << " threads, " << perRead << " a read";
      EXPECT_EQ(ToVector(read), masks) << threads << " threads, " << perRead << " a read";
    }
    // Cut short in the first part, in the middle and in the last record: any part's failure fails the read.
    for (const uint64_t readable : {uint64_t{1000}, uint64_t{file.size() / 2}, uint64_t{file.size() - 1}}) {
      MemoryBytes bytes(file, readable);
      WorkingArray<uint64_t> read;
      EXPECT_EQ(ReadTagMasks(bytes, read, kTagRecordsPerRead, threads), kFileInvalid) << threads << " threads, " << readable;
      EXPECT_EQ(read.size(), 0u);
    }
  }
}

TEST(TagIndexReader, ReadsAFileAndReleasesIt) {
  const test::FixtureFolder folder("reader");
  const std::vector<uint64_t> masks = {7, 0, uint64_t{1} << 40};
  const auto file = folder.Write("three.vmgi", test::TagIndexBytes(masks));

  WorkingArray<uint64_t> read;
  ASSERT_EQ(ReadTagMasks(test::ToExportPath(file).c_str(), read), kOk);
  EXPECT_EQ(ToVector(read), masks);
  // Nothing holds the file any more: it can be removed and rewritten.
  std::filesystem::remove(file);
  folder.Write("three.vmgi", test::TagIndexBytes({1}));
  ASSERT_EQ(ReadTagMasks(test::ToExportPath(file).c_str(), read), kOk);
  EXPECT_EQ(ToVector(read), std::vector<uint64_t>{1});
}

TEST(CopyOnThreads, CopiesEveryByteWhateverTheSizeAndThreads) {
  std::mt19937_64 random(13);
  // One byte, one part exactly, and several parts that do not divide the size.
  for (const size_t bytes : {size_t{1}, kCopyBytesPerThread, 3 * kCopyBytesPerThread + 7}) {
    std::vector<unsigned char> from(bytes);
    for (unsigned char& b : from) b = static_cast<unsigned char>(random());
    for (const unsigned threads : {0u, 1u, 2u, 3u, 8u}) {
      // A guard byte on each side catches a part copied past its end.
      std::vector<unsigned char> to(bytes + 2, 0xA5);
      CopyOnThreads(to.data() + 1, from.data(), bytes, threads);
      EXPECT_EQ(to.front(), 0xA5);
      EXPECT_EQ(to.back(), 0xA5);
      EXPECT_TRUE(std::equal(from.begin(), from.end(), to.begin() + 1)) << bytes << " bytes, " << threads << " threads";
    }
  }
}

std::vector<ScoredRecord> Select(const std::vector<uint32_t>& scores, uint32_t k) {
  WorkingArray<uint32_t> best;
  EXPECT_EQ(SelectTopTags(scores, k, best), kOk);
  std::vector<ScoredRecord> out;
  for (size_t r = 0; r < best.size(); ++r) out.push_back({best[r], scores[best[r]]});
  return out;
}

TEST(TopTagSelection, FollowsTheInsertionRuleOnTheNamedCases) {
  for (const test::TopTagsCase& c : test::TopTagsCases()) {
    const std::vector<uint32_t> scores = test::PopcountScores(c.masks, c.query);
    EXPECT_EQ(test::InsertionTopK(scores, c.k), c.expected) << "reference: " << c.what;
    EXPECT_EQ(Select(scores, c.k), c.expected) << c.what;
  }
}

TEST(TopTagSelection, MatchesTheInsertionRuleOnRandomScores) {
  std::mt19937_64 random(20240607);
  // Each draws one score: full range, few values (many ties), mostly zero, one value, popcounts.
  const std::function<uint32_t()> distributions[] = {
      [&] { return static_cast<uint32_t>(random() % 65); },
      [&] { return static_cast<uint32_t>(random() % 4); },
      [&] { return random() % 10 == 0 ? static_cast<uint32_t>(1 + random() % 64) : 0u; },
      [&] { return 7u; },
      [&] { return static_cast<uint32_t>(std::popcount(random() & random() & random())); },
  };
  for (size_t n : {1, 2, 3, 17, 256, 1000, 3001}) {
    for (size_t d = 0; d < std::size(distributions); ++d) {
      std::vector<uint32_t> scores(n);
      for (uint32_t& s : scores) s = distributions[d]();
      const size_t nonZero = n - static_cast<size_t>(std::count(scores.begin(), scores.end(), 0u));
      for (uint64_t k : {uint64_t{1}, uint64_t{2}, uint64_t{10}, uint64_t{n - 1}, uint64_t{n}, uint64_t{n + 1}, uint64_t{nonZero},
                         uint64_t{UINT32_MAX}}) {
        if (k == 0) continue;
        const auto k32 = static_cast<uint32_t>(k);
        EXPECT_EQ(Select(scores, k32), test::InsertionTopK(scores, k32)) << "n " << n << " distribution " << d << " k " << k;
      }
    }
  }
}

TEST(TopTagSelection, GivesTheSameListInPartsOnSeveralThreads) {
  std::mt19937_64 random(20240608);
  // Several parts of 2^20 scores and a remainder; ties across part boundaries.
  const size_t n = 3 * (size_t{1} << 20) + 4321;
  const std::function<uint32_t()> distributions[] = {
      [&] { return static_cast<uint32_t>(std::popcount(random() & random() & random())); },
      [&] { return static_cast<uint32_t>(random() % 4); },
      [&] { return random() % 1000 == 0 ? static_cast<uint32_t>(1 + random() % 64) : 0u; },
  };
  for (size_t d = 0; d < std::size(distributions); ++d) {
    std::vector<uint32_t> scores(n);
    for (uint32_t& s : scores) s = distributions[d]();
    // The insertion rule's whole list: non-zero records by score, highest
    // first, in index order within a score; a list of k is its first k.
    std::vector<ScoredRecord> all;
    for (uint32_t i = 0; i < n; ++i)
      if (scores[i] != 0) all.push_back({i, scores[i]});
    std::stable_sort(all.begin(), all.end(), [](const ScoredRecord& a, const ScoredRecord& b) { return a.score > b.score; });
    for (const uint32_t k : {1u, 10u, 1000u, static_cast<uint32_t>(all.size()) - 1, static_cast<uint32_t>(n), UINT32_MAX}) {
      const std::vector<ScoredRecord> expected(all.begin(), all.begin() + std::min<size_t>(k, all.size()));
      if (k <= 10) ASSERT_EQ(expected, test::InsertionTopK(scores, k)) << "reference, distribution " << d << " k " << k;
      for (const unsigned threads : {1u, 2u, 5u, 64u}) {
        WorkingArray<uint32_t> best;
        ASSERT_EQ(SelectTopTags(scores, k, best, threads), kOk);
        std::vector<ScoredRecord> got;
        for (size_t r = 0; r < best.size(); ++r) got.push_back({best[r], scores[best[r]]});
        EXPECT_EQ(got, expected) << "distribution " << d << " k " << k << " threads " << threads;
      }
    }
  }
  // A score out of range in a later part fails the whole selection.
  std::vector<uint32_t> scores(n, 3);
  scores[n - 2] = 65;
  WorkingArray<uint32_t> best;
  EXPECT_EQ(SelectTopTags(scores, 10, best, 4), kGpuFailure);
  EXPECT_EQ(best.size(), 0u);
}

TEST(TopTagSelection, RefusesScoresNoScorerCanGive) {
  WorkingArray<uint32_t> best;
  EXPECT_EQ(SelectTopTags(std::vector<uint32_t>{3, 65, 1}, 2, best), kGpuFailure);
  EXPECT_EQ(best.size(), 0u);
  // Just past the score range, past the counted 7 bits, and the top bit; at a record
  // counted in groups and at one counted after them.
  for (const uint32_t bad : {65u, 127u, 128u, 0x80000000u}) {
    for (const size_t at : {size_t{0}, size_t{5}, size_t{8}}) {
      std::vector<uint32_t> scores(9, 2);
      scores[at] = bad;
      EXPECT_EQ(SelectTopTags(scores, 3, best), kGpuFailure) << bad << " at " << at;
      EXPECT_EQ(best.size(), 0u);
    }
  }
}

// Scorers handed to FindTopTags in place of the GPU. Function pointers
// cannot capture, so what they saw and what they answer live here.
struct ScorerLog {
  uint32_t count = 0;
  uint64_t query = 0;
  uint64_t budget = 0;
  uint32_t answer = kOk;
  uint32_t forcedScore = 0;    // written to every score when non-zero
  bool memoryRunsOut = false;  // every allocation fails from scoring on
  std::filesystem::path file;  // when set, opened for writing while scoring
  bool fileWasFree = false;
} g_scorer;
std::optional<test::AllocationFailureScope> g_memoryGone;

uint32_t CpuScorer(const uint64_t* masks, uint32_t count, uint64_t query, uint32_t* scores, uint64_t budget) noexcept {
  g_scorer.count = count;
  g_scorer.query = query;
  g_scorer.budget = budget;
  if (g_scorer.memoryRunsOut) g_memoryGone.emplace();
  // A writer can open the index only once the reader has closed it (on
  // Windows; elsewhere nothing stops a writer).
  if (!g_scorer.file.empty()) g_scorer.fileWasFree = std::ofstream(g_scorer.file, std::ios::binary | std::ios::app).is_open();
  if (g_scorer.answer != kOk) return g_scorer.answer;
  for (uint32_t i = 0; i < count; ++i)
    scores[i] = g_scorer.forcedScore != 0 ? g_scorer.forcedScore : static_cast<uint32_t>(std::popcount(masks[i] & query));
  return kOk;
}

class FindTopTagsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_scorer = {}; }
  test::FixtureFolder folder_{"find_top_tags"};
};

TEST_F(FindTopTagsTest, AnswersFromTheFileInInsertionOrder) {
  for (const test::TopTagsCase& c : test::TopTagsCases()) {
    g_scorer.file = folder_.Write("case.vmgi", test::TagIndexBytes(c.masks));
    const auto path = test::ToExportPath(g_scorer.file);
    std::vector<uint32_t> indices(c.k + 1, 0xEEEEEEEE), scores(c.k + 1, 0xEEEEEEEE);
    uint32_t count = 0xEEEEEEEE;
    ASSERT_EQ(FindTopTags(path.c_str(), c.query, c.k, indices.data(), scores.data(), &count, 12345, CpuScorer), kOk) << c.what;
    ASSERT_EQ(count, c.expected.size()) << c.what;
    for (uint32_t r = 0; r < count; ++r) EXPECT_EQ((ScoredRecord{indices[r], scores[r]}), c.expected[r]) << c.what << " at " << r;
    EXPECT_EQ(indices[count], 0xEEEEEEEE) << c.what;
    EXPECT_EQ(scores[count], 0xEEEEEEEE) << c.what;
    EXPECT_EQ(g_scorer.count, c.masks.size()) << c.what;
    EXPECT_EQ(g_scorer.query, c.query) << c.what;
    EXPECT_EQ(g_scorer.budget, 12345u) << c.what;
    EXPECT_TRUE(g_scorer.fileWasFree) << c.what << ": the file is still held while scoring";
  }
}

// One thread searches while another truncates the file to its header and
// first record and writes it whole again, or renames a whole new version
// over it: each search answers from one whole version of the file, or finds
// it invalid (5). None may die of reading a file that shrank under it.
TEST_F(FindTopTagsTest, AFileRewrittenWhileSearchesReadItGivesWholeAnswersOrFive) {
  constexpr size_t kRecords = 3'000'000;
  constexpr uint64_t kQuery = 0xFF;
  std::vector<uint64_t> versions[2] = {std::vector<uint64_t>(kRecords, 0x1), std::vector<uint64_t>(kRecords, 0x2)};
  versions[0][17] = 0xFF;
  versions[0][2'999'000] = 0xF;
  versions[1][1'500'000] = 0xFF;
  versions[1][3] = 0x7;
  const std::vector<std::byte> bytes[2] = {test::TagIndexBytes(versions[0]), test::TagIndexBytes(versions[1])};
  const std::vector<ScoredRecord> answers[2] = {test::InsertionTopK(test::PopcountScores(versions[0], kQuery), 3),
                                                test::InsertionTopK(test::PopcountScores(versions[1], kQuery), 3)};
  const std::filesystem::path file = folder_.Write("raced.vmgi", bytes[0]);
  const auto path = test::ToExportPath(file);

  std::atomic<bool> stop{false};
  std::thread writer([&] {
    std::mt19937 random(3);
    // Where readers shut writers out (Windows), a step that fails is tried again.
    for (int round = 0; !stop; ++round) {
      const std::vector<std::byte>& next = bytes[(round + 1) % 2];
      std::error_code failed;
      if (round % 3 == 2) {
        std::filesystem::rename(folder_.Write("next.vmgi", next), file, failed);
      } else {
        std::filesystem::resize_file(file, kTagIndexHeaderSize + kTagIndexRecordSize, failed);
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        if (!failed && out) out.write(reinterpret_cast<const char*>(next.data()), static_cast<std::streamsize>(next.size()));
      }
      // Whole for a while, so that searches also start on a whole file and are cut short by the next round.
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
    }
  });
  int whole = 0, invalid = 0;
  std::mt19937 pause(5);
  for (int call = 0; call < 24; ++call) {
    // Spread over the writer's rounds: a search of a half-written file fails at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(pause() % 30));
    uint32_t indices[3] = {}, scores[3] = {}, count = 0;
    const uint32_t result = FindTopTags(path.c_str(), kQuery, 3, indices, scores, &count, UINT64_MAX, CpuScorer);
    if (result == kFileInvalid) {
      ++invalid;
      continue;
    }
    ASSERT_EQ(result, kOk);
    std::vector<ScoredRecord> answer;
    for (uint32_t r = 0; r < count; ++r) answer.push_back({indices[r], scores[r]});
    EXPECT_TRUE(answer == answers[0] || answer == answers[1]) << "call " << call << ": an answer of no whole version";
    ++whole;
  }
  stop = true;
  writer.join();
  std::printf("%d whole answers, %d invalid files\n", whole, invalid);
}

TEST_F(FindTopTagsTest, AHugeKAsksOnlyForTheRecordsThatScore) {
  const auto path = test::ToExportPath(folder_.Write("few.vmgi", test::TagIndexBytes({3, 0, 1})));
  // The caller promises room for k entries; only two can be written.
  uint32_t indices[2] = {}, scores[2] = {}, count = 0;
  ASSERT_EQ(FindTopTags(path.c_str(), ~uint64_t{0}, UINT32_MAX, indices, scores, &count, 1, CpuScorer), kOk);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ((ScoredRecord{indices[0], scores[0]}), (ScoredRecord{0, 2}));
  EXPECT_EQ((ScoredRecord{indices[1], scores[1]}), (ScoredRecord{2, 1}));
}

TEST_F(FindTopTagsTest, ScorerFailuresComeBackUnchangedWithNothingWritten) {
  const auto path = test::ToExportPath(folder_.Write("four.vmgi", test::TagIndexBytes({1, 2, 3, 4})));
  struct Case {
    uint32_t answer, forcedScore, expected;
  };
  // A score above 64 can only come from a broken device.
  for (const Case c : {Case{kNoAdapter, 0, kNoAdapter}, Case{kOverBudget, 0, kOverBudget}, Case{kGpuFailure, 0, kGpuFailure},
                       Case{kOk, 65, kGpuFailure}}) {
    g_scorer.answer = c.answer;
    g_scorer.forcedScore = c.forcedScore;
    uint32_t indices[4] = {9, 9, 9, 9}, scores[4] = {9, 9, 9, 9}, count = 9;
    EXPECT_EQ(FindTopTags(path.c_str(), 1, 4, indices, scores, &count, 64, CpuScorer), c.expected) << c.answer;
    EXPECT_EQ(count, 0u) << c.answer;
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(indices[r] == 9 && scores[r] == 9) << c.answer;
  }
}

TEST_F(FindTopTagsTest, RunningOutOfMemoryGivesFourWithNothingWritten) {
  const auto path = test::ToExportPath(folder_.Write("three.vmgi", test::TagIndexBytes({1, 2, 3})));
  // From the start (path and masks), or from scoring on (the best list).
  for (const bool fromScoring : {false, true}) {
    g_scorer.memoryRunsOut = fromScoring;
    uint32_t indices[3] = {9, 9, 9}, scores[3] = {9, 9, 9}, count = 9;
    if (!fromScoring) g_memoryGone.emplace();
    // As the export runs it: anything thrown becomes 4.
    const uint32_t result =
        GuardExport(kGpuFailure, [&] { return FindTopTags(path.c_str(), 1, 3, indices, scores, &count, 48, CpuScorer); });
    g_memoryGone.reset();
    EXPECT_EQ(result, kGpuFailure) << fromScoring;
    EXPECT_EQ(count, 0u) << fromScoring;
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(indices[r] == 9 && scores[r] == 9) << fromScoring;
  }
}

}  // namespace
}  // namespace velmoor
