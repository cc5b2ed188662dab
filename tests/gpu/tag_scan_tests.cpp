// The processor scan: its kernels against plain popcounts, and its answer
// over several files, threads and chunk sizes against the insertion rule
// run over the files one after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <vector>

#include "gpu/tags/read_only_file.h"
#include "gpu/tags/tag_index_format.h"
#include "gpu/tags/tag_scan.h"
#include "gpu/tags/tag_score_kernels.h"
#include "tests/gpu/tag_fixtures.h"

namespace velmoor::test {
namespace {

// A tag index file in memory; reads from `failAt` on fall short, as those of
// a file truncated there would.
class MemoryFile final : public ByteSource {
 public:
  explicit MemoryFile(std::vector<std::byte> bytes) : bytes_(std::move(bytes)), failAt_(bytes_.size()) {}
  void FailFrom(uint64_t offset) { failAt_ = offset; }
  uint64_t Size() const noexcept override { return bytes_.size(); }
  bool ReadAt(uint64_t offset, std::span<std::byte> into) noexcept override {
    if (offset + into.size() > failAt_) return false;
    std::memcpy(into.data(), bytes_.data() + offset, into.size());
    return true;
  }
  uint64_t Records() const { return (bytes_.size() - kTagIndexHeaderSize) / kTagIndexRecordSize; }

 private:
  std::vector<std::byte> bytes_;
  uint64_t failAt_;
};

// Masks drawn from few bits, so scores tie often.
std::vector<uint64_t> RandomMasks(std::mt19937_64& random, size_t count) {
  std::vector<uint64_t> masks(count);
  for (uint64_t& m : masks) m = random() & random() & random() & 0x0F0F'0000'00FF'F00Full;
  return masks;
}

TEST(TagScoreKernels, EveryKernelThisProcessorRunsGivesTheHighestPopcount) {
  std::mt19937_64 random(7);
  std::vector<uint64_t> masks(1003);
  for (uint64_t& m : masks) m = random() & random();
  masks[0] = 0, masks[1] = ~uint64_t{0}, masks[2] = uint64_t{1} << 63;
  const std::vector<std::byte> file = TagIndexBytes(masks);
  for (const NamedTagScoreKernel& named : UsableTagScoreKernels()) {
    for (const uint64_t query : {~uint64_t{0}, uint64_t{1} << 63, uint64_t{1}, uint64_t{0x00FF00FF00FF00FF}}) {
      // Runs that start anywhere and end anywhere: every tail after the
      // eight-record steps, and the highest record at every place in a step.
      for (const size_t first : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{5}}) {
        for (const size_t count : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{7}, size_t{8}, size_t{9}, size_t{17}, size_t{998}}) {
          uint32_t expected = 0;
          for (size_t i = first; i < first + count; ++i) expected = std::max<uint32_t>(expected, std::popcount(masks[i] & query));
          ASSERT_EQ(named.kernel(file.data() + kTagIndexHeaderSize + first * kTagIndexRecordSize, count, query), expected)
              << named.name << " records " << first << ".." << first + count;
        }
      }
    }
  }
  // One scoring record among sixteen, at every place: no lane is left out.
  for (size_t at = 0; at < 16; ++at) {
    std::vector<uint64_t> one(16, 0);
    one[at] = 0xF0F0;
    const std::vector<std::byte> bytes = TagIndexBytes(one);
    for (const NamedTagScoreKernel& named : UsableTagScoreKernels())
      EXPECT_EQ(named.kernel(bytes.data() + kTagIndexHeaderSize, 16, 0xFFFF), 8u) << named.name << " record " << at;
  }
  std::printf("kernels run here:");
  for (const NamedTagScoreKernel& named : UsableTagScoreKernels()) std::printf(" %s", named.name);
  std::printf("\n");
}

TEST(TagScan, AnswersAsTheInsertionRuleOverTheFilesOneAfterAnother) {
  std::mt19937_64 random(11);
  for (int round = 0; round < 40; ++round) {
    const size_t fileCount = 1 + random() % 4;
    std::vector<MemoryFile> files;
    std::vector<uint32_t> allScores;
    std::vector<std::pair<uint32_t, uint32_t>> where;  // (file, index) of each record of allScores
    const uint64_t query = random() | 1;
    for (uint32_t f = 0; f < fileCount; ++f) {
      const std::vector<uint64_t> masks = RandomMasks(random, 1 + random() % 300);
      for (uint32_t i = 0; i < masks.size(); ++i) where.emplace_back(f, i);
      const std::vector<uint32_t> scores = PopcountScores(masks, query);
      allScores.insert(allScores.end(), scores.begin(), scores.end());
      files.emplace_back(TagIndexBytes(masks));
    }
    std::vector<TagScanFile> scanned;
    for (MemoryFile& file : files) scanned.push_back({&file, file.Records()});
    const uint32_t k = static_cast<uint32_t>(1 + random() % (round % 2 == 0 ? 8 : 400));
    const std::vector<ScoredRecord> expected = InsertionTopK(allScores, k);
    for (const unsigned threads : {1u, 3u, 8u}) {
      for (const uint64_t chunk : {uint64_t{5}, uint64_t{64}, kTagScanChunkRecords}) {
        const TagScanResult result = ScanTagFiles(scanned, query, k, threads, nullptr, chunk);
        ASSERT_EQ(result.outcome, TagScanOutcome::kDone);
        ASSERT_EQ(result.hits.size(), expected.size()) << "round " << round << " threads " << threads << " chunk " << chunk;
        for (size_t r = 0; r < expected.size(); ++r) {
          const TagHit& hit = result.hits[r];
          const auto [file, index] = where[expected[r].index];
          ASSERT_EQ(hit.file, file) << "round " << round << " entry " << r;
          ASSERT_EQ(hit.index, index) << "round " << round << " entry " << r;
          ASSERT_EQ(hit.score, expected[r].score) << "round " << round << " entry " << r;
        }
      }
    }
  }
}

TEST(TagScan, AReadThatFallsShortNamesItsFileAndAnswersNothing) {
  std::mt19937_64 random(5);
  std::vector<MemoryFile> files;
  for (int f = 0; f < 3; ++f) files.emplace_back(TagIndexBytes(RandomMasks(random, 1000)));
  files[1].FailFrom(kTagIndexHeaderSize + 24 * 700);  // shrank after its header was checked
  std::vector<TagScanFile> scanned;
  for (MemoryFile& file : files) scanned.push_back({&file, file.Records()});
  for (const unsigned threads : {1u, 4u}) {
    const TagScanResult result = ScanTagFiles(scanned, ~uint64_t{0}, 10, threads, nullptr, 64);
    EXPECT_EQ(result.outcome, TagScanOutcome::kReadFailed);
    EXPECT_EQ(result.failedFile, 1u);
    EXPECT_TRUE(result.hits.empty());
  }
}

}  // namespace
}  // namespace velmoor::test
