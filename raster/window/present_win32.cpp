#include "raster/window/present_win32.h"

#include "common/pixel_buffer.h"
#include "common/result.h"
#include "raster/gdi/drawing_object_caches_win32.h"
#include "raster/window/pacing.h"
#include "raster/window/window_state_win32.h"
#include "raster/window/window_steps_win32.h"

namespace velmoor {
namespace {

int64_t ReadCounter() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// Paints the whole client area in the background colour; the image covers
// its part right after. Without a brush (out of memory, or GDI refused one)
// the bars keep what they showed and the frame goes on.
void FillBorder(HDC target, uint32_t background) {
  const WindowState& s = g_windowState;
  RECT client{};
  if (s.window == nullptr || !GetClientRect(s.window, &client)) return;
  HBRUSH brush = nullptr;
  if (!GetCachedBrush(background, brush) || brush == nullptr) return;
  FillRect(target, &client, brush);
}

bool CopyImage(HDC target, HDC source, int32_t width, int32_t height) {
  const WindowState& s = g_windowState;
  if (s.destX == 0 && s.destY == 0 && s.destWidth == width && s.destHeight == height) {
    return BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY) != 0;
  }
  // Drops or repeats pixels without blending them: the fastest stretch.
  SetStretchBltMode(target, COLORONCOLOR);
  return StretchBlt(target, s.destX, s.destY, s.destWidth, s.destHeight, source, 0, 0, width, height, SRCCOPY) != 0;
}

}  // namespace

uint32_t Present(HDC target, HDC source, uint32_t* pixels, int32_t width, int32_t height, uint32_t background, int32_t clear) noexcept {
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
    FillBorder(target, background);
    if (!CopyImage(target, source, width, height)) return kInvalidArgument;
  }

  if (s.window == nullptr) return kOk;
  if (s.pacedPresentation) {
    const int64_t now = ReadCounter();
    if (PacingGateHolds(now, s.lastPumpTime, s.counterFrequency, DrainInterval(s.counterFrequency))) return kOk;
    s.lastPumpTime = now;
  }
  DrainMessages();
  return kOk;
}

void SetPresentationMode(int32_t paced) noexcept {
  WindowState& s = g_windowState;
  s.lastBlitTime = 0;
  s.lastPumpTime = 0;
  s.pacedPresentation = paced != 0 ? 1 : 0;
}

}  // namespace velmoor
