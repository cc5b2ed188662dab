// The ranking both backends apply while enumerating adapters: a higher rank
// always wins; within one rank the larger dedicated memory wins, and of two
// equal ones the later enumerated, since only a strictly smaller value is
// passed over.
#pragma once

#include <cstdint>

namespace velmoor {

class AdapterChoice {
 public:
  // True when the candidate becomes the chosen adapter.
  bool Consider(int rank, uint64_t dedicatedMemory) {
    if (chosen_ && (rank < rank_ || (rank == rank_ && dedicatedMemory < memory_))) return false;
    chosen_ = true;
    rank_ = rank;
    memory_ = dedicatedMemory;
    return true;
  }
  bool HasChoice() const { return chosen_; }

 private:
  bool chosen_ = false;
  int rank_ = 0;
  uint64_t memory_ = 0;
};

}  // namespace velmoor
