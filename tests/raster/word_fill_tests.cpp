// FillWords switches between stores from both ends by size class, copied
// blocks and streamed stores by length; every length of the short runs and
// every switch point must write exactly the asked-for words wherever the run
// starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/word_fill.h"

namespace {

using velmoor::kCopiedFillWords, velmoor::kCopyBlockWords, velmoor::kNeverStreamedBelowWords;

// Fills `length` words at every start within 16 bytes, with a non-zero and
// a zero value, through `fill`, and checks the run and the words around it.
template <typename Fill>
void ExpectExactRuns(const std::vector<size_t>& lengths, Fill fill) {
  constexpr size_t kGuard = 8;
  constexpr uint32_t kBefore = 0x5A5A5A5Au;
  for (size_t length : lengths) {
    std::vector<uint32_t> words(length + 2 * kGuard + 4, kBefore);
    for (size_t offset = 0; offset < 4; ++offset) {
      for (uint32_t value : {0x00123456u, 0u}) {
        std::fill(words.begin(), words.end(), kBefore);
        fill(words.data() + kGuard + offset, length, value);
        size_t wrong = 0;
        for (size_t i = 0; i < words.size(); ++i) {
          const bool inRun = i >= kGuard + offset && i < kGuard + offset + length;
          wrong += words[i] != (inRun ? value : kBefore);
        }
        ASSERT_EQ(wrong, 0u) << "length " << length << " offset " << offset << " value " << value;
      }
    }
  }
}

TEST(FillWords, WritesExactlyTheRunAtEveryLengthAndAlignment) {
  std::vector<size_t> lengths = {kCopyBlockWords - 1,
                                 kCopyBlockWords,
                                 kCopyBlockWords + 1,
                                 3 * kCopyBlockWords + 17,
                                 kNeverStreamedBelowWords - 1,
                                 kNeverStreamedBelowWords,
                                 velmoor::StreamedFillWords() - 1,
                                 velmoor::StreamedFillWords(),
                                 velmoor::StreamedFillWords() + 13};
  for (size_t length = 0; length <= 2 * kCopiedFillWords + 3; ++length) lengths.push_back(length);
  ExpectExactRuns(lengths, [](uint32_t* first, size_t count, uint32_t value) { velmoor::FillWords(first, count, value); });
}

TEST(FillWords, StreamedRunsAreExactAtEveryLength) {
  // Short streamed runs: the aligned middle and both ragged ends.
  std::vector<size_t> lengths;
  for (size_t length = 0; length <= 70; ++length) lengths.push_back(length);
  lengths.push_back(kCopyBlockWords + 5);
  ExpectExactRuns(lengths, [](uint32_t* first, size_t count, uint32_t value) {
    velmoor::FillWordsWith(velmoor::WordStores::kStreamed, first, count, value);
  });
}

TEST(FillShortRuns, FillsExactlyEachRowsRunAtEveryLength) {
  constexpr size_t kStride = 80, kRows = 3, kLeft = 5;
  constexpr uint32_t kBefore = 0x5A5A5A5Au, kValue = 0x00ABCDEFu;
  for (size_t length = 0; length < kCopiedFillWords; ++length) {
    std::vector<uint32_t> words(kStride * (kRows + 1), kBefore);
    velmoor::FillShortRuns(words.data() + kStride / 2 + kLeft, kStride, kRows, length, kValue);
    size_t wrong = 0;
    for (size_t i = 0; i < words.size(); ++i) {
      const size_t fromFirst = i - (kStride / 2 + kLeft);
      const bool inRun = i >= kStride / 2 + kLeft && fromFirst / kStride < kRows && fromFirst % kStride < length;
      wrong += words[i] != (inRun ? kValue : kBefore);
    }
    EXPECT_EQ(wrong, 0u) << "length " << length;
  }
}

TEST(FillWords, StreamsFromTheLastLevelCacheSizeAndNeverBelowTheFloor) {
  using velmoor::StoresForFill, velmoor::WordStores;
  const size_t streamedFrom = velmoor::StreamedFillWords();
  EXPECT_GE(streamedFrom, kNeverStreamedBelowWords);
  EXPECT_EQ(StoresForFill(streamedFrom - 1), WordStores::kCached);
  EXPECT_EQ(StoresForFill(streamedFrom), WordStores::kStreamed);
  EXPECT_EQ(StoresForFill(kNeverStreamedBelowWords - 1), WordStores::kCached);
}

}  // namespace
