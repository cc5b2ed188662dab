#include "raster/window/present.h"

#include "common/pixel_buffer.h"
#include "common/result.h"
#include "raster/window/counter.h"
#include "raster/window/frame_input.h"
#include "raster/window/pacing.h"
#include "raster/window/window_layout.h"
#include "raster/window/window_state.h"
#include "raster/window/window_system.h"

namespace velmoor {

uint32_t Present(VelmoorDeviceContext target, VelmoorDeviceContext source, uint32_t* pixels, int32_t width, int32_t height,
                 uint32_t background, int32_t clear) noexcept {
  if (target == nullptr || source == nullptr || width < 1 || height < 1) return kInvalidArgument;
  if (clear != 0) {
    if (!IsValidPixelBuffer(pixels, width, height)) return kInvalidArgument;
    // Also when pacing then skips the copy: the host's buffer is ready for
    // the next frame either way.
    FillPixels(pixels, width, height, background);
  }

  WindowState& s = g_windowState;
  bool copy = true;
  if (s.pacedPresentation) {
    const int64_t now = ReadCounter();
    if (PacingGateHolds(now, s.lastBlitTime, s.counterFrequency, CopyInterval(s.counterFrequency))) {
      copy = false;
    } else {
      s.lastBlitTime = now;
    }
  }
  UpdateLayout(width, height);
  if (copy) {
    const DestinationRect dest = CurrentLayout();
    if (s.window != nullptr) window_system::FillBorder(s.window, target, background, dest);
    if (!window_system::CopyImage(target, source, width, height, dest)) return kInvalidArgument;
  }

  if (s.window == nullptr) return kOk;
  if (s.pacedPresentation) {
    const int64_t now = ReadCounter();
    if (PacingGateHolds(now, s.lastPumpTime, s.counterFrequency, DrainInterval(s.counterFrequency))) return kOk;
    s.lastPumpTime = now;
  }
  // The host has looked at its frame for the last time: what this drain
  // reads counts for the next one.
  const NextFrameInputScope nextFrame;
  window_system::DrainMessages();
  return kOk;
}

void SetPresentationMode(int32_t paced) noexcept {
  WindowState& s = g_windowState;
  s.lastBlitTime = 0;
  s.lastPumpTime = 0;
  s.pacedPresentation = paced != 0 ? 1 : 0;
}

}  // namespace velmoor
