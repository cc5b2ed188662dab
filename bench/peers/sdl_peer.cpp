// SDL2: clears with SDL_FillRect, rectangles with one SDL_FillRects call,
// one-pixel lines with SDL_RenderDrawLine on its software renderer (each
// frame's lines queued, then SDL_RenderFlush), including the long lines.
#include "bench/peers/sdl_canvas.h"

namespace velmoor::bench {

namespace {

std::function<void()> Prepare(const Workload& w) {
  const bool thinLines = (w.kind == WorkloadKind::kLines || w.kind == WorkloadKind::kLongLines) && (*w.cmds)[0].width <= 1;
  if (w.kind != WorkloadKind::kClear && w.kind != WorkloadKind::kRects && !thinLines) return {};
  const uint32_t color = w.kind == WorkloadKind::kClear ? w.color : (*w.cmds)[0].color & 0xFFFFFF;
  const auto canvas = std::make_shared<SdlCanvas>(w, color);
  const std::vector<VelmoorDrawCommand>* const cmds = w.cmds;
  if (w.kind == WorkloadKind::kClear) {
    return [canvas, color] { SDL_FillRect(canvas->surface, nullptr, color); };
  }
  if (w.kind == WorkloadKind::kRects) {
    std::vector<SDL_Rect> rects;
    for (const VelmoorDrawCommand& c : *cmds) rects.push_back({c.x1, c.y1, c.x2, c.y2});
    return
        [canvas, color, rects = std::move(rects)] { SDL_FillRects(canvas->surface, rects.data(), static_cast<int>(rects.size()), color); };
  }
  return [canvas, cmds] {
    for (const VelmoorDrawCommand& c : *cmds) SDL_RenderDrawLine(canvas->renderer, c.x1, c.y1, c.x2, c.y2);
    SDL_RenderFlush(canvas->renderer);
  };
}

const PeerRegistration registration({"sdl2", Prepare});

}  // namespace

}  // namespace velmoor::bench
