/*
 * Hands the first n lines of a thread's batch to GDI in a single call, reading the point and count
 * arrays in place once compile-time checks have matched their layout.
 */
#include "raster/scenes/line_batch_win32.h"

#include <cstddef>
#include <type_traits>

#include "raster/gdi/drawing_object_caches_win32.h"
#include "raster/gdi/scoped_selection_win32.h"

namespace velmoor {

// The batch arrays go to PolyPolyline as they are.
static_assert(sizeof(BatchPoint) == sizeof(POINT) && alignof(BatchPoint) == alignof(POINT));
static_assert(offsetof(BatchPoint, x) == offsetof(POINT, x) && offsetof(BatchPoint, y) == offsetof(POINT, y));
static_assert(sizeof(decltype(BatchPoint::x)) == sizeof(LONG) && std::is_signed_v<LONG>);
static_assert(sizeof(BatchCount) == sizeof(DWORD) && alignof(BatchCount) == alignof(DWORD));

bool DrawLineBatch(HDC dc, const RasterThreadContext& context, int32_t n, uint32_t color, int32_t penWidth) noexcept {
  if (dc == nullptr || n < 0 || penWidth < 1) return false;
  if (n == 0) return true;
  // PolyPolyline would read past both arrays if n exceeded the lines reserved.
  if (static_cast<size_t>(n) > context.counts.size()) return false;
  HPEN pen = nullptr;
  if (!GetCachedPen(color, penWidth, pen)) return false;
  // When GDI could not create the pen, nothing is selected and the lines take the pen dc already
  // holds.
  const ScopedSelection selection(dc, pen);
  return PolyPolyline(dc, reinterpret_cast<const POINT*>(context.points.data()), reinterpret_cast<const DWORD*>(context.counts.data()),
                      static_cast<DWORD>(n)) != 0;
}

}  // namespace velmoor
