// Exports whose form differs on POSIX systems.
#include "velmoor/raster.h"

// The Windows build exports VelmoorRaster_Clear under this second name through
// VelmoorRaster.def; an ELF library gets the same effect from a forwarder.
VELMOOR_RASTER_API uint32_t VelmoorRaster_PrepareSurface(uint32_t* pixels, int32_t width, int32_t height, uint32_t color) noexcept {
  return VelmoorRaster_Clear(pixels, width, height, color);
}
