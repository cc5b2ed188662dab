// The process-wide cube projection table: filled on first use, emptied by a
// trim, refilled with identical contents on the next use.
//
// Fill and release run under one lock. Each fill gets a new generation
// number, published with release order after the entries are written; 0
// means empty. A reader keeps its own shared reference to the storage in a
// CubeTableHold (one per thread, kept from frame to frame). While the
// published generation is the one it holds, a frame costs one atomic load and
// takes no lock; lookups go through a plain pointer. After a release the
// reader's own reference keeps the storage alive until it lets go at its next
// use, so a trim on another thread never frees storage under a reader.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "common/cube_projection.h"

namespace velmoor {

using CubeProjectionEntries = std::array<CubeProjectionEntry, kCubeProjectionEntries>;

// A reader's reference to one filled table; belongs to one store.
struct CubeTableHold {
  std::shared_ptr<const CubeProjectionEntries> table;
  uint64_t generation = 0;
};

class CubeProjectionTableStore {
 public:
  CubeProjectionTableStore() = default;
  CubeProjectionTableStore(const CubeProjectionTableStore&) = delete;
  CubeProjectionTableStore& operator=(const CubeProjectionTableStore&) = delete;

  // The filled table, filling it first if it is empty; valid while `hold`
  // keeps it. Null only when memory for it (or the lock) could not be
  // obtained.
  const CubeProjectionEntries* Acquire(CubeTableHold& hold) noexcept;

  // Empties the table. Its storage is freed once no hold refers to it.
  void Release() noexcept;

  bool IsFilled() const noexcept { return generation_.load(std::memory_order_acquire) != 0; }

 private:
  std::mutex lock_;
  // Guarded by lock_.
  std::shared_ptr<const CubeProjectionEntries> table_;
  uint64_t lastGeneration_ = 0;
  // Written under lock_, read without it.
  std::atomic<uint64_t> generation_{0};
};

// The process's table. EnsureCubeProjectionTable fills it if it is empty.
CubeProjectionTableStore& ProcessCubeProjectionTable() noexcept;
const CubeProjectionEntries* EnsureCubeProjectionTable(CubeTableHold& hold) noexcept;
void ReleaseCubeProjectionTable() noexcept;

}  // namespace velmoor
