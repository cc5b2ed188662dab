// SDL2_gfx on SDL's software renderer: discs with filledCircleColor (radius
// diameter / 2: a circle of 2r + 1 rows, so an even diameter d is drawn as
// d + 1), thick lines with thickLineColor. Its coordinates are 16-bit.
#include <SDL2/SDL2_gfxPrimitives.h>

#include "bench/peers/sdl_canvas.h"

namespace velmoor::bench {

namespace {

std::function<void()> Prepare(const Workload& w) {
  const bool thickLines = w.kind == WorkloadKind::kLines && (*w.cmds)[0].width > 1;
  if (w.kind != WorkloadKind::kDiscs && !thickLines) return {};
  const uint32_t color = (*w.cmds)[0].color & 0xFFFFFF;
  const auto canvas = std::make_shared<SdlCanvas>(w, color);
  // SDL2_gfx reads its colour as the bytes R, G, B, A in memory order.
  const uint32_t rgba = 0xFF000000u | (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
  const std::vector<VelmoorDrawCommand>* const cmds = w.cmds;
  if (w.kind == WorkloadKind::kDiscs) {
    return [canvas, cmds, rgba] {
      for (const VelmoorDrawCommand& c : *cmds) {
        const int r = c.x2 / 2;
        filledCircleColor(canvas->renderer, static_cast<Sint16>(c.x1 + r), static_cast<Sint16>(c.y1 + r), static_cast<Sint16>(r), rgba);
      }
      SDL_RenderFlush(canvas->renderer);
    };
  }
  return [canvas, cmds, rgba] {
    for (const VelmoorDrawCommand& c : *cmds) {
      thickLineColor(canvas->renderer, static_cast<Sint16>(c.x1), static_cast<Sint16>(c.y1), static_cast<Sint16>(c.x2),
                     static_cast<Sint16>(c.y2), static_cast<Uint8>(2 * (c.width / 2) + 1), rgba);
    }
    SDL_RenderFlush(canvas->renderer);
  };
}

const PeerRegistration registration({"sdl2_gfx", Prepare});

}  // namespace

}  // namespace velmoor::bench
