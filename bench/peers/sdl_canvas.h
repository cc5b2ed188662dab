// An SDL surface over our buffer (SDL_PIXELFORMAT_RGB888, top byte unused)
// and a software renderer drawing into it, shared by the SDL2 and SDL2_gfx
// peers.
#pragma once

#include <SDL2/SDL.h>

#include <memory>

#include "bench/peers/peer.h"

namespace velmoor::bench {

struct SdlCanvas {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  SdlCanvas(const Workload& w, uint32_t color)
      : surface(SDL_CreateRGBSurfaceWithFormatFrom(w.pixels, w.width, w.height, 32, w.width * 4, SDL_PIXELFORMAT_RGB888)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, 0xFF);
  }
  ~SdlCanvas() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;
};

}  // namespace velmoor::bench
