// An interactive host of VelmoorRaster: a 640 x 360 surface drawn on the CPU
// and presented letterboxed in a resizable window.
//
//   1-4   pixel scene: star field, rectangle field, swarm, particle spiral
//   L     lock (and hide) the cursor for relative motion; Escape releases it
//   P     paced presentation on / off
//   mouse a disc follows the cursor on the surface; held, it grows
//
//   window_demo [--scene N] [--frames N --screenshot FILE.png]
//
// With --frames the demo stops after N frames; with --screenshot it then
// saves the window's client area as a PNG. Both together run it unattended.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "examples/window_demo/demo_platform.h"
#include "velmoor/raster.h"

namespace {

using namespace velmoor::examples;

constexpr uint32_t kEscape = 0x1B;
constexpr int32_t kSurfaceWidth = 640;
constexpr int32_t kSurfaceHeight = 360;
// 3:2, so the 16:9 surface is letterboxed from the start.
constexpr int32_t kClientWidth = 960;
constexpr int32_t kClientHeight = 640;
constexpr uint32_t kBars = 0x00141018u;

struct Options {
  int scene = 1;
  long frames = 0;  // 0: until the window is closed
  std::string screenshot;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
      options.frames = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && hasValue) {
      options.screenshot = argv[++i];
    } else if (std::strcmp(argv[i], "--scene") == 0 && hasValue) {
      options.scene = std::clamp(std::atoi(argv[++i]), 1, 4);
    } else {
      return false;
    }
  }
  return options.frames >= 0;
}

void DrawScene(int scene, uint32_t* pixels, uint32_t frame) {
  switch (scene) {
    case 1:
      VelmoorRaster_Starfield(pixels, kSurfaceWidth, kSurfaceHeight, 1500, frame, 0x00E8ECFFu, 0x00060814u, 1);
      break;
    case 2:
      VelmoorRaster_RectField(pixels, kSurfaceWidth, kSurfaceHeight, 600, frame, 0x00FF8040u, 0x0040A0FFu, 0x00101010u, 1);
      break;
    case 3:
      VelmoorRaster_Swarm(pixels, kSurfaceWidth, kSurfaceHeight, 400, frame, 0x0060FF90u, 0x00081810u, 1);
      break;
    default:
      VelmoorRaster_Particles(pixels, kSurfaceWidth, kSurfaceHeight, 3000, static_cast<int32_t>(frame), 0x00FFD040u, 0x00FF40A0u,
                              0x00100818u, 1);
      break;
  }
}

// The disc under the cursor, in surface pixels.
void DrawCursorDisc(uint32_t* pixels, int32_t x, int32_t y, bool held) {
  const int32_t diameter = held ? 41 : 21;
  const VelmoorDrawCommand disc{VELMOOR_DRAW_DISC, x - diameter / 2, y - diameter / 2, diameter, 0, held ? 0x00FF4040u : 0x00FFFFFFu, 0};
  VelmoorRaster_RenderCommands(pixels, kSurfaceWidth, kSurfaceHeight, &disc, 1, 0, 0);
}

const char* const kSceneNames[] = {"", "star field", "rectangle field", "swarm", "particles"};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: window_demo [--scene 1-4] [--frames N] [--screenshot FILE.png]\n");
    return 2;
  }
  const VelmoorWindowHandle window = VelmoorRaster_CreateWindow(kClientWidth, kClientHeight, DemoTitle());
  if (window == nullptr) {
    std::fprintf(stderr, "window_demo: the window could not be created\n");
    return 1;
  }
  DemoSurface surface(kSurfaceWidth, kSurfaceHeight);
  if (!surface.ok()) {
    std::fprintf(stderr, "window_demo: no image surface\n");
    VelmoorRaster_DestroyWindow();
    return 1;
  }

  int scene = options.scene;
  bool paced = false, locked = false;
  // While locked the disc moves by the relative motion, scaled from client
  // pixels to surface pixels.
  double lockedX = kSurfaceWidth / 2.0, lockedY = kSurfaceHeight / 2.0;
  double fpsStart = Seconds();
  long fpsFrames = 0;
  uint32_t frame = 0;
  for (long frameCount = 0; !VelmoorRaster_WindowShouldClose(); ++frameCount, ++frame) {
    if (options.frames > 0 && frameCount == options.frames) break;
    VelmoorRaster_BeginFrame();
    for (int key = 1; key <= 4; ++key)
      if (VelmoorRaster_IsKeyPressed('0' + key)) scene = key;
    if (VelmoorRaster_IsKeyPressed('P')) {
      paced = !paced;
      VelmoorRaster_SetPresentationMode(paced ? 1 : 0);
    }
    if (VelmoorRaster_IsKeyPressed('L') && !locked) {
      VelmoorRaster_SetCursorLocked(1);
      VelmoorRaster_SetCursorHidden(1);
      locked = true;
      lockedX = VelmoorRaster_MouseX();
      lockedY = VelmoorRaster_MouseY();
    }
    // Escape (or losing the focus) releases the lock inside the library.
    if (VelmoorRaster_IsKeyPressed(kEscape)) locked = false;

    uint32_t* pixels = surface.pixels();
    DrawScene(scene, pixels, frame);
    int32_t discX = VelmoorRaster_MouseX(), discY = VelmoorRaster_MouseY();
    if (locked) {
      int32_t clientWidth = 0, clientHeight = 0;
      ClientSize(window, clientWidth, clientHeight);
      const double scale = std::min(static_cast<double>(kSurfaceWidth) / std::max(clientWidth, 1),
                                    static_cast<double>(kSurfaceHeight) / std::max(clientHeight, 1));
      lockedX = std::clamp(lockedX + VelmoorRaster_MouseDeltaX() * scale, 0.0, kSurfaceWidth - 1.0);
      lockedY = std::clamp(lockedY + VelmoorRaster_MouseDeltaY() * scale, 0.0, kSurfaceHeight - 1.0);
      discX = static_cast<int32_t>(lockedX);
      discY = static_cast<int32_t>(lockedY);
    }
    DrawCursorDisc(pixels, discX, discY, VelmoorRaster_MouseDown() != 0);

    PresentSurface(window, surface, kSurfaceWidth, kSurfaceHeight, kBars);

    ++fpsFrames;
    const double now = Seconds();
    if (now - fpsStart >= 0.5) {
      char title[160];
      std::snprintf(title, sizeof title, "Velmoor window demo - %s - %.0f fps - %s%s", kSceneNames[scene], fpsFrames / (now - fpsStart),
                    paced ? "paced" : "unpaced", locked ? " - locked (Esc releases)" : "");
      SetTitle(window, title);
      fpsStart = now;
      fpsFrames = 0;
    }
  }

  int result = 0;
  if (!options.screenshot.empty()) {
    if (SaveScreenshot(window, options.screenshot)) {
      std::printf("window_demo: %u frames, screenshot %s\n", frame, options.screenshot.c_str());
    } else {
      std::fprintf(stderr, "window_demo: the screenshot could not be written to %s\n", options.screenshot.c_str());
      result = 1;
    }
  }
  VelmoorRaster_DestroyWindow();
  return result;
}
