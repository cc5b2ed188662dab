// VelmoorGpu's own cube projection table: a fixed array in static storage,
// filled once per process by its first user and kept until unload (a trim
// leaves it), so cube expansion never allocates and never waits after the
// first fill.
#pragma once

#include "common/cube_projection.h"

namespace velmoor {

// The kCubeProjectionEntries entries, filled on first call. Concurrent first
// callers wait until the fill is complete; later ones read without a lock.
const CubeProjectionEntry* GpuCubeProjectionTable();

}  // namespace velmoor
