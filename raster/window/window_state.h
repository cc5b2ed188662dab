// The process-wide record of the one window: input, layout and pacing state.
// The window system's events write it (through window_events.h); the window,
// input and presentation exports read and write it. No lock: everything runs
// on the thread that created the window.
#pragma once

#include <cstdint>

#include "velmoor/types.h"

namespace velmoor {

// Entries of the key tables, indexed by virtual-key code 0..255.
inline constexpr uint32_t kKeyCount = 256;

struct WindowState {
  VelmoorWindowHandle window;  // the one window; null when there is none
  uint8_t closeRequested;      // the user or the system asked the window to close
  uint8_t mouseClicked;        // left button went down since the last BeginFrame
  uint8_t mouseDown;           // left button held
  uint8_t pacedPresentation;   // copies limited to 240 per second
  int32_t mouseClientX;        // last cursor position, client coordinates
  int32_t mouseClientY;
  int32_t mouseDeltaX;  // motion since the last BeginFrame, client pixels
  int32_t mouseDeltaY;
  int32_t lastMouseX;  // position of the previous motion event
  int32_t lastMouseY;
  int32_t surfaceWidth;  // image size last laid out
  int32_t surfaceHeight;
  int32_t destX;  // where the image goes in the client area
  int32_t destY;
  int32_t destWidth;
  int32_t destHeight;
  uint8_t cursorLocked;           // relative-motion lock on
  uint8_t recenterPending;        // a recentre is owed since the lock went on
  uint8_t cursorHidden;           // no cursor over the client area
  uint8_t haveLastMouse;          // lastMouseX/Y hold a position
  uint8_t skipNextMouseDelta;     // the next motion event adds no delta
  uint8_t keyDown[kKeyCount];     // by virtual-key code: held
  uint8_t keyPressed[kKeyCount];  // by virtual-key code: went down since the last BeginFrame
  int64_t counterFrequency;       // performance-counter ticks per second
  int64_t lastBlitTime;           // counter value of the last paced copy
  int64_t lastPumpTime;           // counter value of the last timed message drain

  // The per-frame input a present's drain read: it happened after the host's
  // last look at its frame, so it is the next frame's (frame_input.h).
  uint8_t recordingNextFrame;  // a present is draining
  uint8_t nextMouseClicked;
  int32_t nextMouseDeltaX;
  int32_t nextMouseDeltaY;
  uint8_t nextKeyPressed[kKeyCount];
};

// All zero when the library is loaded.
extern constinit WindowState g_windowState;

// Window creation and destruction start from a clean record: every flag, both
// key arrays, the layout, the presentation mode and the counter fields.
inline void ResetWindowState() noexcept { g_windowState = WindowState{}; }

}  // namespace velmoor
