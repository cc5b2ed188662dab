// The window, input and presentation exports of VelmoorRaster, the same on
// every window system. Nothing below them throws: they make window-system
// calls and touch plain state, and lack of memory is reported as a result.
// Each first lets a child of fork leave its parent's window (frame_loop.h).
#include "common/result.h"
#include "raster/window/frame_loop.h"
#include "raster/window/input.h"
#include "raster/window/present.h"
#include "raster/window/window_state.h"
#include "velmoor/raster.h"

// ---- Window and frame loop ----

VELMOOR_RASTER_API VelmoorWindowHandle VelmoorRaster_CreateWindow(int32_t width, int32_t height, const VelmoorChar16* title) noexcept {
  // Leaving comes before creating, so that a forked child does not start its own window on top of
  // the state it inherited.
  velmoor::LeaveWindowOfParent();
  return velmoor::CreateRasterWindow(width, height, title);
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_DestroyWindow(void) noexcept {
  velmoor::LeaveWindowOfParent();
  // The result is kOk whatever happens here, so it does not tell the caller whether there was a
  // window to destroy.
  velmoor::DestroyRasterWindow();
  return velmoor::kOk;
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_BeginFrame(void) noexcept {
  velmoor::LeaveWindowOfParent();
  velmoor::BeginFrame();
  return velmoor::kOk;
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_PumpMessages(void) noexcept {
  velmoor::LeaveWindowOfParent();
  velmoor::PumpMessages();
  return velmoor::kOk;
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_WindowShouldClose(void) noexcept {
  velmoor::LeaveWindowOfParent();
  // The answer is reduced to exactly 1 or 0, so callers across the C interface may compare it with
  // 1.
  return velmoor::WindowShouldClose() ? 1 : 0;
}

// ---- Input and cursor ----

VELMOOR_RASTER_API uint32_t VelmoorRaster_IsKeyDown(uint32_t key) noexcept {
  velmoor::LeaveWindowOfParent();
  // The key code is passed on without a range check here; any limit on it is up to the input code.
  return velmoor::IsKeyDown(key) ? 1 : 0;
}
VELMOOR_RASTER_API uint32_t VelmoorRaster_IsKeyPressed(uint32_t key) noexcept {
  velmoor::LeaveWindowOfParent();
  return velmoor::IsKeyPressed(key) ? 1 : 0;
}
VELMOOR_RASTER_API uint32_t VelmoorRaster_MouseDown(void) noexcept {
  velmoor::LeaveWindowOfParent();
  // This reads the stored state and pumps no messages itself, so the answer is only as fresh as
  // the last update of g_windowState.
  return velmoor::g_windowState.mouseDown ? 1 : 0;
}
VELMOOR_RASTER_API uint32_t VelmoorRaster_MouseClicked(void) noexcept {
  velmoor::LeaveWindowOfParent();
  // Reading does not reset the flag: asking twice with no update in between gives the same answer
  // twice.
  return velmoor::g_windowState.mouseClicked ? 1 : 0;
}
VELMOOR_RASTER_API int32_t VelmoorRaster_MouseDeltaX(void) noexcept {
  velmoor::LeaveWindowOfParent();
  // The delta is signed and is not zeroed by reading, so a caller that adds it up must read it
  // once per update or it counts the same movement again.
  return velmoor::g_windowState.mouseDeltaX;
}
VELMOOR_RASTER_API int32_t VelmoorRaster_MouseDeltaY(void) noexcept {
  velmoor::LeaveWindowOfParent();
  return velmoor::g_windowState.mouseDeltaY;
}
VELMOOR_RASTER_API int32_t VelmoorRaster_MouseX(void) noexcept {
  velmoor::LeaveWindowOfParent();
  // The position comes from a function rather than straight from g_windowState as the deltas do,
  // so changes to the position's calculation belong there, for both axes.
  return velmoor::SurfaceMouseX();
}
VELMOOR_RASTER_API int32_t VelmoorRaster_MouseY(void) noexcept {
  velmoor::LeaveWindowOfParent();
  return velmoor::SurfaceMouseY();
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_SetCursorHidden(int32_t hidden) noexcept {
  velmoor::LeaveWindowOfParent();
  // The integer is passed on as it came, not reduced to 0 or 1.
  velmoor::SetCursorHidden(hidden);
  return velmoor::kOk;
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_SetCursorLocked(int32_t locked) noexcept {
  velmoor::LeaveWindowOfParent();
  velmoor::SetCursorLocked(locked);
  return velmoor::kOk;
}

// ---- Presentation ----

VELMOOR_RASTER_API uint32_t VelmoorRaster_Present(VelmoorDeviceContext target, VelmoorDeviceContext source, uint32_t* pixels, int32_t width,
                                                  int32_t height, uint32_t background, int32_t clear) noexcept {
  // The result of Present is returned unchanged, so a failure to present reaches the caller,
  // unlike in the setters here, which end in kOk.
  return velmoor::Present(target, source, pixels, width, height, background, clear);
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_SetPresentationMode(int32_t paced) noexcept {
  velmoor::LeaveWindowOfParent();
  // The caller gets kOk for any value of paced, so the result does not confirm that the mode took
  // effect.
  velmoor::SetPresentationMode(paced);
  return velmoor::kOk;
}
