// The portable exports of VelmoorRaster: check, call one internal, return.
#include "common/draw_command.h"
#include "common/pixel_buffer.h"
#include "common/result.h"
#include "raster/cpu/command_renderer.h"
#include "raster/cpu/threaded_renderer.h"
#include "raster/scenes/pixel_scenes.h"
#include "velmoor/raster.h"

using namespace velmoor;

// The buffer is checked before anything is written, so a refused call leaves the pixels as they
// were. Past that check the call ends in kOk.
VELMOOR_RASTER_API uint32_t VelmoorRaster_Clear(uint32_t* pixels, int32_t width, int32_t height, uint32_t color) noexcept {
  if (!IsValidPixelBuffer(pixels, width, height)) return kInvalidArgument;
  FillPixels(pixels, width, height, color);
  return kOk;
}

// The checks run in order (buffer, list, count) and all of them come before drawing. After that
// the result is whatever RenderCommandList returns, so a failure can also come from the list's
// contents.
VELMOOR_RASTER_API uint32_t VelmoorRaster_RenderCommands(uint32_t* pixels, int32_t width, int32_t height, const VelmoorDrawCommand* cmds,
                                                         int32_t commandCount, uint32_t background, int32_t clear) noexcept {
  if (!IsValidPixelBuffer(pixels, width, height)) return kInvalidArgument;
  // A null list is refused even when commandCount is 0, so an empty frame still needs a non-null
  // pointer.
  if (cmds == nullptr) return kInvalidArgument;
  // Compared unsigned, so every negative count is refused too.
  const auto count = static_cast<uint32_t>(commandCount);
  // A commandCount of -1 arrives here as 4294967295 and fails this one test; a count equal to
  // kMaxCommandCount passes.
  if (count > kMaxCommandCount) return kInvalidArgument;
  return raster::RenderCommandList(pixels, width, height, cmds, count, background, clear != 0);
}

// RenderCommandListThreaded expects checked arguments, so the tests of
// VelmoorRaster_RenderCommands are repeated here and the two must stay in step.
VELMOOR_RASTER_API uint32_t VelmoorRaster_RenderCommandsThreaded(uint32_t* pixels, int32_t width, int32_t height,
                                                                 const VelmoorDrawCommand* cmds, int32_t commandCount, uint32_t background,
                                                                 int32_t clear, uint32_t threads) noexcept {
  if (!IsValidPixelBuffer(pixels, width, height)) return kInvalidArgument;
  if (cmds == nullptr) return kInvalidArgument;
  const auto count = static_cast<uint32_t>(commandCount);
  if (count > kMaxCommandCount) return kInvalidArgument;
  // The thread count goes on unchecked because PlanBands weighs it against the usable processors.
  // kInvalidArgument from this call may follow drawing: a band that meets an unsupported command
  // only marks the job as refused, and the other bands still finish.
  return raster::RenderCommandListThreaded(pixels, width, height, cmds, count, background, clear != 0, threads);
}

// The count is unsigned, so one upper bound covers it: 0 passes, and so does kMaxSceneItems
// itself.
VELMOOR_RASTER_API uint32_t VelmoorRaster_Starfield(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, uint32_t frame,
                                                    uint32_t color, uint32_t background, int32_t clear) noexcept {
  if (!IsValidPixelBuffer(pixels, width, height) || count > raster::kMaxSceneItems) return kInvalidArgument;
  raster::RenderStarfield(pixels, width, height, count, frame, color, background, clear != 0);
  return kOk;
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_RectField(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, uint32_t frame,
                                                    uint32_t colorA, uint32_t colorB, uint32_t background, int32_t clear) noexcept {
  // The buffer test stands first, and a failure of either test returns before the scene writes a
  // pixel.
  if (!IsValidPixelBuffer(pixels, width, height) || count > raster::kMaxSceneItems) return kInvalidArgument;
  raster::RenderRectField(pixels, width, height, count, frame, colorA, colorB, background, clear != 0);
  return kOk;
}

VELMOOR_RASTER_API uint32_t VelmoorRaster_Swarm(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, uint32_t frame,
                                                uint32_t color, uint32_t background, int32_t clear) noexcept {
  if (!IsValidPixelBuffer(pixels, width, height) || count > raster::kMaxSceneItems) return kInvalidArgument;
  // Any nonzero clear counts as true, so 2 or -1 acts like 1.
  raster::RenderSwarm(pixels, width, height, count, frame, color, background, clear != 0);
  return kOk;
}

// The frame is signed here, unlike in the other scenes, and is passed on without a range check, so
// negative frames reach RenderParticles.
VELMOOR_RASTER_API uint32_t VelmoorRaster_Particles(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, int32_t frame,
                                                    uint32_t colorA, uint32_t colorB, uint32_t background, int32_t clear) noexcept {
  if (!IsValidPixelBuffer(pixels, width, height) || count > raster::kMaxSceneItems) return kInvalidArgument;
  raster::RenderParticles(pixels, width, height, count, frame, colorA, colorB, background, clear != 0);
  return kOk;
}
