#include "raster/scenes/cube_projection_table_store.h"

#include <new>
#include <system_error>

namespace velmoor {

CubeProjectionTableRef CubeProjectionTableStore::Ensure() noexcept {
  if (CubeProjectionTableRef table = published_.load(std::memory_order_acquire)) return table;
  try {
    std::lock_guard<std::mutex> guard(lock_);
    if (CubeProjectionTableRef table = published_.load(std::memory_order_acquire)) return table;
    auto storage = std::make_shared<CubeProjectionEntries>();
    FillCubeProjectionTable(storage->data());
    CubeProjectionTableRef table = std::move(storage);
    published_.store(table, std::memory_order_release);
    return table;
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::system_error&) {
    return nullptr;
  }
}

void CubeProjectionTableStore::Release() noexcept {
  try {
    std::lock_guard<std::mutex> guard(lock_);
    published_.store(nullptr, std::memory_order_release);
  } catch (const std::system_error&) {
    // Without the lock the table stays as it is: still valid, only not given back.
  }
}

namespace {
CubeProjectionTableStore& ProcessTable() noexcept {
  static CubeProjectionTableStore store;
  return store;
}
}  // namespace

CubeProjectionTableRef EnsureCubeProjectionTable() noexcept { return ProcessTable().Ensure(); }
void ReleaseCubeProjectionTable() noexcept { ProcessTable().Release(); }
bool IsCubeProjectionTableFilled() noexcept { return ProcessTable().IsFilled(); }

}  // namespace velmoor
