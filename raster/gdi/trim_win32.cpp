/*
 * Runs the separate release routines back to back; line batches and cube centres held by other
 * threads stay allocated.
 */
#include "raster/gdi/trim_win32.h"

#include "raster/cpu/kept_words.h"
#include "raster/gdi/drawing_object_caches_win32.h"
#include "raster/scenes/raster_thread_context.h"
#include "raster/scenes/wireframe_scenes.h"

namespace velmoor {

void TrimRetainedResources() noexcept {
  ClearDrawingObjectCaches();
  TrimSceneStorage(ThisThreadRasterContext());
  raster::ReleaseKeptWords();
}

}  // namespace velmoor
