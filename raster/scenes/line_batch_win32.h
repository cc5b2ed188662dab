// Draws the calling thread's line batch through GDI.
#pragma once

#include <windows.h>

#include <cstdint>

#include "raster/scenes/raster_thread_context.h"

namespace velmoor {

// Lines 0..n-1 of the batch in one PolyPolyline with the cached pen of that
// colour and width; the device context's previous pen is selected back.
// False for a null dc, n < 0 or width < 1 (no GDI call), when the pen cache
// ran out of memory, or when PolyPolyline fails. n = 0 makes no GDI call.
bool DrawLineBatch(HDC dc, const RasterThreadContext& context, int32_t n, uint32_t color, int32_t penWidth) noexcept;

}  // namespace velmoor
