// The Win32 exports of VelmoorRaster (window, input, presentation, GDI).
// VelmoorRaster_PrepareSurface is VelmoorRaster_Clear under a second name in
// VelmoorRaster.def.
#include "velmoor/raster.h"

#include <windows.h>

#include "common/result.h"
#include "raster/gdi/gdi_command_renderer_win32.h"
#include "raster/gdi/trim_win32.h"
#include "raster/scenes/line_batch_win32.h"
#include "raster/scenes/raster_thread_context.h"
#include "raster/scenes/wireframe_scenes.h"
#include "raster/window/frame_loop_win32.h"
#include "raster/window/input_win32.h"
#include "raster/window/present_win32.h"
#include "raster/window/window_state_win32.h"
#include "raster/window/window_steps_win32.h"

// ---- Window and frame loop ----
// Nothing below these exports throws: they make Win32 calls and touch plain
// state, and the brush cache reports lack of memory as a result.

VELMOOR_RASTER_API VelmoorWindowHandle VelmoorRaster_CreateWindow(int32_t width, int32_t height, const VelmoorChar16* title) noexcept {
  return velmoor::CreateRasterWindow(width, height, title);
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_DestroyWindow(void) noexcept {
  velmoor::DestroyRasterWindow();
  return velmoor::kOk;
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_BeginFrame(void) noexcept {
  velmoor::BeginFrame();
  return velmoor::kOk;
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_PumpMessages(void) noexcept {
  velmoor::DrainMessages();
  return velmoor::kOk;
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_WindowShouldClose(void) noexcept { return velmoor::WindowShouldClose() ? 1 : 0; }

// ---- Input and cursor ----

VELMOOR_RASTER_API uint32_t VelmoorRaster_IsKeyDown(uint32_t key) noexcept { return velmoor::IsKeyDown(key) ? 1 : 0; }
VELMOOR_RASTER_API uint32_t VelmoorRaster_IsKeyPressed(uint32_t key) noexcept { return velmoor::IsKeyPressed(key) ? 1 : 0; }
VELMOOR_RASTER_API uint32_t VelmoorRaster_MouseDown(void) noexcept { return velmoor::g_windowState.mouseDown ? 1 : 0; }
VELMOOR_RASTER_API uint32_t VelmoorRaster_MouseClicked(void) noexcept { return velmoor::g_windowState.mouseClicked ? 1 : 0; }
VELMOOR_RASTER_API int32_t VelmoorRaster_MouseDeltaX(void) noexcept { return velmoor::g_windowState.mouseDeltaX; }
VELMOOR_RASTER_API int32_t VelmoorRaster_MouseDeltaY(void) noexcept { return velmoor::g_windowState.mouseDeltaY; }
VELMOOR_RASTER_API int32_t VelmoorRaster_MouseX(void) noexcept { return velmoor::SurfaceMouseX(); }
VELMOOR_RASTER_API int32_t VelmoorRaster_MouseY(void) noexcept { return velmoor::SurfaceMouseY(); }

VELMOOR_RASTER_API uint32_t VelmoorRaster_SetCursorHidden(int32_t hidden) noexcept {
  velmoor::SetCursorHidden(hidden);
  return velmoor::kOk;
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_SetCursorLocked(int32_t locked) noexcept {
  velmoor::SetCursorLocked(locked);
  return velmoor::kOk;
}

// ---- Presentation ----

VELMOOR_RASTER_API uint32_t VelmoorRaster_Present(VelmoorDeviceContext target, VelmoorDeviceContext source, uint32_t* pixels, int32_t width,
                                                  int32_t height, uint32_t background, int32_t clear) noexcept {
  return velmoor::Present(static_cast<HDC>(target), static_cast<HDC>(source), pixels, width, height, background, clear);
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_SetPresentationMode(int32_t paced) noexcept {
  velmoor::SetPresentationMode(paced);
  return velmoor::kOk;
}

// ---- Wireframe scenes, the GDI command renderer and trimming ----

using namespace velmoor;

// Everything below these exports is noexcept and reports lack of memory as a
// failure result, so nothing needs catching here.

VELMOOR_RASTER_API uint32_t VelmoorRaster_Grid(VelmoorDeviceContext dc, int32_t originX, int32_t originY, int32_t columns, int32_t rows,
                                               int32_t cellWidth, int32_t cellHeight, uint32_t color) noexcept {
  if (!CheckGridArguments(dc, columns, rows, cellWidth, cellHeight)) return kInvalidArgument;
  RasterThreadContext& context = ThisThreadRasterContext();
  const int32_t lines = BuildGridBatch(context, originX, originY, columns, rows, cellWidth, cellHeight);
  if (lines < 0) return kInvalidArgument;
  return DrawLineBatch(static_cast<HDC>(dc), context, lines, color, kWireframePenWidth) ? kOk : kInvalidArgument;
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_CubeField(VelmoorDeviceContext dc, int32_t width, int32_t height, int32_t count, int32_t frame,
                                                    uint32_t color) noexcept {
  if (!CheckCubeFieldArguments(dc, width, height, count)) return kInvalidArgument;
  RasterThreadContext& context = ThisThreadRasterContext();
  const int32_t lines = BuildCubeFieldBatch(context, width, height, count, frame);
  if (lines < 0) return kInvalidArgument;
  return DrawLineBatch(static_cast<HDC>(dc), context, lines, color, kWireframePenWidth) ? kOk : kInvalidArgument;
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_StarfieldCubeField(uint32_t* pixels, VelmoorDeviceContext dc, int32_t width, int32_t height,
                                                             uint32_t starCount, uint32_t starFrame, uint32_t starColor, int32_t cubeCount,
                                                             int32_t cubeFrame, uint32_t cubeColor, uint32_t background,
                                                             int32_t clear) noexcept {
  const uint32_t stars = VelmoorRaster_Starfield(pixels, width, height, starCount, starFrame, starColor, background, clear);
  if (stars != kOk) return stars;
  return VelmoorRaster_CubeField(dc, width, height, cubeCount, cubeFrame, cubeColor);
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_RenderGdiCommands(uint32_t* pixels, int32_t width, int32_t height, VelmoorDeviceContext dc,
                                                            const VelmoorDrawCommand* cmds, int32_t commandCount, uint32_t background,
                                                            int32_t clear) noexcept {
  return RenderGdiCommands(pixels, width, height, static_cast<HDC>(dc), cmds, commandCount, background, clear);
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_Trim() noexcept {
  TrimRetainedResources();
  return kOk;
}
