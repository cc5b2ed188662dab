/*
 * Hands out one process-wide cube table, which std::call_once fills before any caller receives the
 * pointer.
 */
#include "gpu/operations/gpu_cube_table.h"

#include <mutex>

namespace velmoor {
namespace {
CubeProjectionEntry table[kCubeProjectionEntries];
std::once_flag tableFilled;
}  // namespace

const CubeProjectionEntry* GpuCubeProjectionTable() {
  std::call_once(tableFilled, [] { FillCubeProjectionTable(table); });
  return table;
}

}  // namespace velmoor
