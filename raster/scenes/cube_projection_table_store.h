// The process-wide cube projection table: filled on first use, emptied by a
// trim, refilled with identical contents on the next use.
//
// Fill and release run under one lock. The filled state is the published
// storage reference itself, stored with release order after the entries are
// written, so the check on every frame takes no lock. A reader keeps its own
// reference for as long as it reads (one frame), so a release on another
// thread never frees storage under it; lookups then go through a plain
// pointer and cost nothing extra.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "common/cube_projection.h"

namespace velmoor {

using CubeProjectionEntries = std::array<CubeProjectionEntry, kCubeProjectionEntries>;
using CubeProjectionTableRef = std::shared_ptr<const CubeProjectionEntries>;

class CubeProjectionTableStore {
 public:
  CubeProjectionTableStore() = default;
  CubeProjectionTableStore(const CubeProjectionTableStore&) = delete;
  CubeProjectionTableStore& operator=(const CubeProjectionTableStore&) = delete;

  // The filled table, filling it first if it is empty. Null only when memory
  // for it (or the lock) could not be obtained.
  CubeProjectionTableRef Ensure() noexcept;

  // Empties the table. Its storage is freed once the last reader lets go.
  void Release() noexcept;

  bool IsFilled() const noexcept { return published_.load(std::memory_order_acquire) != nullptr; }

 private:
  std::mutex lock_;
  std::atomic<CubeProjectionTableRef> published_;
};

// The process's table (EnsureCubeProjectionTable fills it if empty).
CubeProjectionTableRef EnsureCubeProjectionTable() noexcept;
void ReleaseCubeProjectionTable() noexcept;
bool IsCubeProjectionTableFilled() noexcept;

}  // namespace velmoor
