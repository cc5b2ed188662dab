// Scoring tag index records straight from the file's bytes: score i is the
// population count of (mask of record i AND query), 0 to 64. One kernel per
// instruction set, each in its own source file compiled for that set; the
// choice among them is made at run time from what the processor has
// (tag_score_choice_<arch>.cpp), so no kernel runs where it cannot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmoor {

// `records` points at `count` whole records of 24 bytes; `scores` has room for `count`.
using TagScoreKernel = void (*)(const std::byte* records, size_t count, uint64_t query, uint8_t* scores) noexcept;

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
void ScoreTagRecordsPortable(const std::byte* records, size_t count, uint64_t query, uint8_t* scores) noexcept;

}  // namespace velmoor
