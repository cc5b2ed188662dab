// Process-wide caches of solid GDI brushes (by colour) and pens (by colour
// and width). The caches own every handle: users select one into a device
// context, select the previous object back, and never delete it.
//
// No lock: the exports that use the caches (presentation, the GDI renderer,
// the wireframe scenes, trimming) run on one thread at a time.
#pragma once

#include <windows.h>

#include <cstdint>

namespace velmoor {

// Both return false only when the cache could not store a new entry for lack
// of memory; the handle is then null. A handle GDI failed to create is
// returned as null and not remembered, so the next request tries again.
bool GetCachedBrush(uint32_t color, HBRUSH& brush) noexcept;
bool GetCachedPen(uint32_t color, int32_t width, HPEN& pen) noexcept;

// Deletes every cached brush, then every pen, and empties both caches.
void ClearDrawingObjectCaches() noexcept;

}  // namespace velmoor
