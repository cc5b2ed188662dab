// Scoring tag index records straight from the file's bytes: the score of a
// record is the population count of (its mask AND the query), 0 to 64. A
// kernel gives the highest score of a run of records, which is all a scan
// needs to pass over the many runs that hold nothing for its list; the few
// that do are scored one by one (TagScore). One kernel per instruction set,
// each in its own source file compiled for that set; the choice among them
// is made at run time from what the processor has
// (tag_score_choice_<arch>.cpp), so no kernel runs where it cannot.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gpu/tags/tag_index_format.h"

namespace velmoor {

// `records` points at `count` whole records of 24 bytes; 0 for none.
using TagScoreKernel = uint32_t (*)(const std::byte* records, size_t count, uint64_t query) noexcept;

struct NamedTagScoreKernel {
  const char* name;
  TagScoreKernel kernel;
};

// The fastest kernel this processor can run.
TagScoreKernel ChooseTagScoreKernel() noexcept;

// Every kernel this processor can run, the portable one first (for tests
// and benchmarks that compare them).
std::vector<NamedTagScoreKernel> UsableTagScoreKernels();

// Plain C++; the compiler's own popcount for the baseline instruction set.
uint32_t HighestTagScorePortable(const std::byte* records, size_t count, uint64_t query) noexcept;

// The score of one record.
inline uint32_t TagScore(const std::byte* record, uint64_t query) {
  return static_cast<uint32_t>(std::popcount(LoadLe64(record + kTagRecordMaskOffset) & query));
}

}  // namespace velmoor
