// Exports of the WebAssembly module beyond those of raster.h: what the
// JavaScript package needs to hand pixels to the web and to keep the
// browser's pointer lock in step with the cursor lock.
#include <cstdint>

#include "raster/window/rgba_pixels.h"
#include "raster/window/window_state.h"
#include "velmoor/raster.h"

// Writes `count` pixels as RGBA bytes (R, G, B, 255) to `rgba`, which is
// either `pixels` itself or apart from it. 1 for a null or unaligned pointer, else 0.
VELMOOR_RASTER_API uint32_t VelmoorRaster_CopyToRgba(const uint32_t* pixels, uint32_t count, uint8_t* rgba) noexcept {
  if (pixels == nullptr || rgba == nullptr || reinterpret_cast<uintptr_t>(rgba) % alignof(uint32_t) != 0) return 1;
  // The module's memory is little-endian, so a word's bytes are R, G, B, A.
  auto* out = reinterpret_cast<uint32_t*>(rgba);
  if (out == pixels) {
    velmoor::ConvertToRgbaInPlace(out, count);
  } else {
    velmoor::ConvertToRgba(pixels, out, count);
  }
  return 0;
}

// 1 while the cursor lock is on, else 0.
VELMOOR_RASTER_API uint32_t VelmoorRaster_CursorLocked(void) noexcept { return velmoor::g_windowState.cursorLocked ? 1 : 0; }
