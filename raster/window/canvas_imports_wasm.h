// What the canvas window system asks of JavaScript (window_system_web.js):
// the canvas, its events and its drawing. The module imports these; there is
// one window at most, so none of them names it.
#pragma once

#include <cstdint>

extern "C" {

// A canvas waits to become the window and can be drawn on: 1, else 0.
int32_t velmoor_canvas_prepare(void);
// Makes the waiting canvas the window: its size becomes clientWidth x
// clientHeight and its accessible name the UTF-8 title; input is listened
// for from now on. 1, or 0 when it cannot.
int32_t velmoor_canvas_create(int32_t clientWidth, int32_t clientHeight, const char* title, uint32_t titleBytes);
void velmoor_canvas_show(void);
void velmoor_canvas_destroy(void);
// Moves up to `capacity` waiting events into `events` (three int32 each:
// kind, then two values) and returns how many it moved.
uint32_t velmoor_canvas_take_events(int32_t* events, uint32_t capacity);
// The canvas's size in canvas pixels, -1 when there is no canvas.
int32_t velmoor_canvas_client_width(void);
int32_t velmoor_canvas_client_height(void);
// Puts the cursor at client (x, y); the move comes back as an event.
void velmoor_canvas_move_cursor(int32_t x, int32_t y);
void velmoor_canvas_show_cursor(int32_t hidden);
// Fills the rectangle with 0x00RRGGBB.
void velmoor_canvas_fill_rect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);
// Draws width x height RGBA pixels (4 bytes each, rows without padding) with
// their top-left corner at (x, y).
void velmoor_canvas_put_image(const uint8_t* rgba, int32_t x, int32_t y, int32_t width, int32_t height);
}

namespace velmoor::canvas {

// The kinds of event velmoor_canvas_take_events hands over.
enum EventKind : int32_t {
  kKeyDown = 1,       // virtual-key code
  kKeyUp = 2,         // virtual-key code
  kMouseMove = 3,     // x, y in canvas pixels
  kLeftDown = 4,      // x, y
  kLeftUp = 5,        // x, y
  kFocusGained = 6,   //
  kFocusLost = 7,     //
  kCloseRequest = 8,  // the canvas left the page, or the page is going away
  kLockLost = 9,      // the browser ended a pointer lock it had granted (the user pressed Escape)
};

inline constexpr uint32_t kEventWords = 3;

}  // namespace velmoor::canvas
