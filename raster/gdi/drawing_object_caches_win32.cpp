#include "raster/gdi/drawing_object_caches_win32.h"

#include <new>
#include <unordered_map>

#include "raster/gdi/color_ref.h"

namespace velmoor {
namespace {

// At unload the maps' memory is released but their objects are not deleted;
// the system reclaims those with the process.
std::unordered_map<uint32_t, HBRUSH>& BrushCache() {
  static std::unordered_map<uint32_t, HBRUSH> cache;
  return cache;
}

std::unordered_map<uint64_t, HPEN>& PenCache() {
  static std::unordered_map<uint64_t, HPEN> cache;
  return cache;
}

template <typename Map, typename Key, typename Handle, typename Create>
bool GetCached(Map& cache, Key key, Handle& handle, Create create) noexcept {
  if (auto found = cache.find(key); found != cache.end()) {
    handle = found->second;
    return true;
  }
  handle = create();
  if (handle == nullptr) return true;
  try {
    cache.emplace(key, handle);
  } catch (const std::bad_alloc&) {
    DeleteObject(handle);
    handle = nullptr;
    return false;
  }
  return true;
}

}  // namespace

bool GetCachedBrush(uint32_t color, HBRUSH& brush) noexcept {
  const uint32_t key = BrushCacheKey(color);
  return GetCached(BrushCache(), key, brush, [key] { return CreateSolidBrush(ToColorRef(key)); });
}

bool GetCachedPen(uint32_t color, int32_t width, HPEN& pen) noexcept {
  const uint32_t colorRef = ToColorRef(color & 0xFFFFFFu);
  return GetCached(PenCache(), PenCacheKey(color, width), pen, [colorRef, width] { return CreatePen(PS_SOLID, width, colorRef); });
}

void ClearDrawingObjectCaches() noexcept {
  auto& brushes = BrushCache();
  auto& pens = PenCache();
  for (auto& [key, brush] : brushes) DeleteObject(brush);
  for (auto& [key, pen] : pens) DeleteObject(pen);
  // Swapping with empty maps gives the buckets back too, as a trim should.
  std::unordered_map<uint32_t, HBRUSH>().swap(brushes);
  std::unordered_map<uint64_t, HPEN>().swap(pens);
}

}  // namespace velmoor
