// The adapter ranking both backends apply while enumerating: the order of
// enumeration decides ties, and only a strictly smaller memory is passed over.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gpu/context/adapter_choice.h"

namespace velmoor {
namespace {

struct Candidate {
  int rank;
  uint64_t memory;
};

// Index of the adapter finally chosen, or -1.
int Choose(const std::vector<Candidate>& candidates) {
  AdapterChoice choice;
  int chosen = -1;
  for (size_t i = 0; i < candidates.size(); ++i)
    if (choice.Consider(candidates[i].rank, candidates[i].memory)) chosen = static_cast<int>(i);
  EXPECT_EQ(choice.HasChoice(), chosen >= 0);
  return chosen;
}

TEST(AdapterChoice, LargestMemoryWinsAndTheLaterOfEqualsWins) {
  struct Case {
    std::vector<Candidate> candidates;
    int expected;
  };
  const Case cases[] = {
      {{}, -1},
      {{{0, 0}}, 0},              // a lone adapter without dedicated memory
      {{{0, 512}, {0, 256}}, 0},  // smaller passed over
      {{{0, 256}, {0, 512}}, 1},
      {{{0, 512}, {0, 512}}, 1},  // tie: the later one
      {{{0, 512}, {0, 1024}, {0, 1024}, {0, 1023}}, 2},
      {{{1, 0}, {0, 4096}}, 0},  // a higher rank beats any memory
      {{{0, 4096}, {1, 0}, {1, 0}}, 2},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Choose(cases[i].candidates), cases[i].expected) << "case " << i;
}

}  // namespace
}  // namespace velmoor
