// The portable exports of VelmoorRaster: check, call one internal, return.
#include "velmoor/raster.h"

#include "common/export_boundary.h"
#include "common/pixel_buffer.h"
#include "common/result.h"

using namespace velmoor;

VELMOOR_RASTER_API uint32_t VelmoorRaster_Clear(uint32_t* pixels, int32_t width, int32_t height, uint32_t color) noexcept {
  if (!IsValidPixelBuffer(pixels, width, height)) return kInvalidArgument;
  FillPixels(pixels, width, height, color);
  return kOk;
}
