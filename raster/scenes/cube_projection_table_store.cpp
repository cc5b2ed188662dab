#include "raster/scenes/cube_projection_table_store.h"

#include <new>
#include <system_error>

namespace velmoor {

const CubeProjectionEntries* CubeProjectionTableStore::Acquire(CubeTableHold& hold) noexcept {
  const uint64_t published = generation_.load(std::memory_order_acquire);
  if (published != 0 && published == hold.generation) return hold.table.get();
  // The table was filled since this reader last looked, was released, or
  // was never filled: drop the old reference and take the current one.
  hold = CubeTableHold{};
  try {
    std::lock_guard<std::mutex> guard(lock_);
    if (table_ == nullptr) {
      auto storage = std::make_shared<CubeProjectionEntries>();
      FillCubeProjectionTable(storage->data());
      table_ = std::move(storage);
      generation_.store(++lastGeneration_, std::memory_order_release);
    }
    hold.table = table_;
    hold.generation = generation_.load(std::memory_order_relaxed);
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::system_error&) {
    return nullptr;
  }
  return hold.table.get();
}

void CubeProjectionTableStore::Release() noexcept {
  try {
    std::lock_guard<std::mutex> guard(lock_);
    generation_.store(0, std::memory_order_release);
    table_.reset();
  } catch (const std::system_error&) {
    // Without the lock the table stays as it is: still valid, only not given back.
  }
}

CubeProjectionTableStore& ProcessCubeProjectionTable() noexcept {
  static CubeProjectionTableStore store;
  return store;
}

const CubeProjectionEntries* EnsureCubeProjectionTable(CubeTableHold& hold) noexcept { return ProcessCubeProjectionTable().Acquire(hold); }
void ReleaseCubeProjectionTable() noexcept { ProcessCubeProjectionTable().Release(); }

}  // namespace velmoor
