// The window system in the browser: the window is an HTML canvas, its events
// are queued by JavaScript (window_system_web.js) as they arrive and taken
// here in batches, and the cursor is the page's pointer (or, while locked, a
// position moved by the pointer's relative motion).
#include <new>
#include <string>

#include "raster/window/canvas_imports_wasm.h"
#include "raster/window/cursor_steps.h"
#include "raster/window/present_wasm.h"
#include "raster/window/title_text.h"
#include "raster/window/window_events.h"
#include "raster/window/window_system.h"

namespace velmoor::window_system {
namespace {

constexpr char kDefaultWindowTitle[] = "Velmoor App";
// The one window's handle: there is at most one canvas, so any non-null value serves.
const VelmoorWindowHandle kCanvasWindow = reinterpret_cast<VelmoorWindowHandle>(uintptr_t{1});

constexpr uint32_t kEventsPerBatch = 64;

void Dispatch(const int32_t* event) {
  const int32_t a = event[1], b = event[2];
  switch (event[0]) {
    case canvas::kKeyDown:
      OnKeyDown(static_cast<uint32_t>(a));
      break;
    case canvas::kKeyUp:
      OnKeyUp(static_cast<uint32_t>(a));
      break;
    case canvas::kMouseMove:
      OnMouseMove(a, b);
      break;
    case canvas::kLeftDown:
      OnLeftButtonDown(a, b);
      break;
    case canvas::kLeftUp:
      OnLeftButtonUp(a, b);
      break;
    case canvas::kFocusGained:
      OnFocusGained();
      break;
    case canvas::kFocusLost:
      OnFocusLost();
      break;
    case canvas::kCloseRequest:
      OnCloseRequested();
      break;
    case canvas::kLockLost:
      // The browser's own way out of the lock is Escape.
      ReleaseCursor();
      break;
    default:
      break;
  }
}

}  // namespace

bool PrepareWindow(int32_t clientWidth, int32_t clientHeight, OuterSize& outer) noexcept {
  if (velmoor_canvas_prepare() == 0) return false;
  // The canvas is the client area; nothing frames it.
  outer = {clientWidth, clientHeight};
  return true;
}

VelmoorWindowHandle CreatePlatformWindow(const OuterSize& outer, const VelmoorChar16* title) noexcept {
  std::string text;
  try {
    text = title != nullptr ? TitleAsUtf8(title) : kDefaultWindowTitle;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  const int32_t made = velmoor_canvas_create(outer.width, outer.height, text.data(), static_cast<uint32_t>(text.size()));
  return made != 0 ? kCanvasWindow : nullptr;
}

void ShowPlatformWindow(VelmoorWindowHandle) noexcept { velmoor_canvas_show(); }

void DestroyPlatformWindow(VelmoorWindowHandle) noexcept {
  velmoor_canvas_destroy();
  ReleaseCanvasStaging();
}

void DrainMessages() noexcept {
  int32_t events[kEventsPerBatch * canvas::kEventWords];
  // Until the queue is empty, as a message loop runs until no message is
  // left: events that handling these queued (a recentred cursor's move) are
  // taken in the same drain.
  for (uint32_t taken; (taken = velmoor_canvas_take_events(events, kEventsPerBatch)) > 0;) {
    for (uint32_t i = 0; i < taken; ++i) Dispatch(events + i * canvas::kEventWords);
  }
}

bool ClientSize(VelmoorWindowHandle, int32_t& width, int32_t& height) noexcept {
  const int32_t w = velmoor_canvas_client_width();
  const int32_t h = velmoor_canvas_client_height();
  if (w < 0 || h < 0) return false;
  width = w;
  height = h;
  return true;
}

void MoveCursorTo(VelmoorWindowHandle, int32_t x, int32_t y) noexcept { velmoor_canvas_move_cursor(x, y); }

void ShowCursorShape(VelmoorWindowHandle, bool hidden) noexcept { velmoor_canvas_show_cursor(hidden ? 1 : 0); }

// A page has no fork: no window is ever inherited from a parent process.
bool WindowInheritedFromParent() noexcept { return false; }

void ForgetInheritedWindow() noexcept {}

}  // namespace velmoor::window_system
