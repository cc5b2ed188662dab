// The Windows-only exports of VelmoorRaster: the wireframe scenes, the GDI
// command renderer and trimming, all drawn through GDI.
// VelmoorRaster_PrepareSurface is VelmoorRaster_Clear under a second name in
// VelmoorRaster.def.
#include <windows.h>

#include "common/result.h"
#include "raster/gdi/gdi_command_renderer_win32.h"
#include "raster/gdi/trim_win32.h"
#include "raster/scenes/line_batch_win32.h"
#include "raster/scenes/raster_thread_context.h"
#include "raster/scenes/wireframe_scenes.h"
#include "velmoor/raster.h"

using namespace velmoor;

// Everything below these exports is noexcept and reports lack of memory as a
// failure result, so nothing needs catching here.

VELMOOR_RASTER_API uint32_t VelmoorRaster_Grid(VelmoorDeviceContext dc, int32_t originX, int32_t originY, int32_t columns, int32_t rows,
                                               int32_t cellWidth, int32_t cellHeight, uint32_t color) noexcept {
  // Bad arguments are turned away before the thread's context is fetched, so a refused call leaves
  // the batch storage alone.
  if (!CheckGridArguments(dc, columns, rows, cellWidth, cellHeight)) return kInvalidArgument;
  RasterThreadContext& context = ThisThreadRasterContext();
  // The builder leaves its lines in the context and returns how many there are; DrawLineBatch then
  // reads them from the same context. Nothing else may build into that context between the two
  // calls.
  const int32_t lines = BuildGridBatch(context, originX, originY, columns, rows, cellWidth, cellHeight);
  // Only a negative count means failure. A batch of 0 lines goes on to DrawLineBatch like any
  // other.
  if (lines < 0) return kInvalidArgument;
  // A failed draw gives the same kInvalidArgument as a bad argument, so the caller can't tell the
  // two apart.
  return DrawLineBatch(static_cast<HDC>(dc), context, lines, color, kWireframePenWidth) ? kOk : kInvalidArgument;
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_CubeField(VelmoorDeviceContext dc, int32_t width, int32_t height, int32_t count, int32_t frame,
                                                    uint32_t color) noexcept {
  // The same sequence as VelmoorRaster_Grid: check, build into the thread's context, then draw
  // that many lines from it.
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
  // The stars go first because this pass carries the background and clear; the cube pass takes
  // neither, so it adds to the frame without wiping it.
  const uint32_t stars = VelmoorRaster_Starfield(pixels, width, height, starCount, starFrame, starColor, background, clear);
  // A failed star pass ends the call before any cube is drawn. The reverse does not hold: if the
  // cubes fail, the stars are already in pixels and stay there.
  if (stars != kOk) return stars;
  return VelmoorRaster_CubeField(dc, width, height, cubeCount, cubeFrame, cubeColor);
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_RenderGdiCommands(uint32_t* pixels, int32_t width, int32_t height, VelmoorDeviceContext dc,
                                                            const VelmoorDrawCommand* cmds, int32_t commandCount, uint32_t background,
                                                            int32_t clear) noexcept {
  // Nothing is tested or converted here apart from the device context's type: the count stays
  // signed and clear stays an integer, so checking them is left to the internal function.
  return RenderGdiCommands(pixels, width, height, static_cast<HDC>(dc), cmds, commandCount, background, clear);
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_Trim() noexcept {
  // Trimming hands no result back, so the caller gets kOk in every case.
  TrimRetainedResources();
  return kOk;
}
