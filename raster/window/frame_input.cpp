/*
 * Keeps two sets of per-frame input, the current one and the next, and recordingNextFrame picks
 * the set each record goes to. A NextFrameInputScope turns the records to the next set for as long
 * as it lives. StartFrameInput later copies that set over the current one and empties it.
 */
#include "raster/window/frame_input.h"

#include <cstring>

#include "raster/window/cursor_lock.h"
#include "raster/window/window_state.h"

namespace velmoor {

void RecordKeyPressed(uint32_t key) noexcept {
  WindowState& s = g_windowState;
  (s.recordingNextFrame ? s.nextKeyPressed : s.keyPressed)[key] = 1;
}

void RecordMouseClicked() noexcept {
  WindowState& s = g_windowState;
  (s.recordingNextFrame ? s.nextMouseClicked : s.mouseClicked) = 1;
}

void RecordMouseMotion(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) noexcept {
  WindowState& s = g_windowState;
  int32_t& sumX = s.recordingNextFrame ? s.nextMouseDeltaX : s.mouseDeltaX;
  int32_t& sumY = s.recordingNextFrame ? s.nextMouseDeltaY : s.mouseDeltaY;
  // Moves from x 100 to 130 and then to 120 add 30 and -10, leaving 20.
  sumX = AccumulateDelta(sumX, fromX, toX);
  sumY = AccumulateDelta(sumY, fromY, toY);
}

void StartFrameInput() noexcept {
  WindowState& s = g_windowState;
  std::memcpy(s.keyPressed, s.nextKeyPressed, sizeof s.keyPressed);
  // Cleared only after the copy; left set, a press would show again in the following frame.
  std::memset(s.nextKeyPressed, 0, sizeof s.nextKeyPressed);
  s.mouseClicked = s.nextMouseClicked;
  s.mouseDeltaX = s.nextMouseDeltaX;
  s.mouseDeltaY = s.nextMouseDeltaY;
  s.nextMouseClicked = 0;
  s.nextMouseDeltaX = 0;
  s.nextMouseDeltaY = 0;
}

// The earlier value is saved so that scopes can nest: the end of an inner one restores 1, not 0.
NextFrameInputScope::NextFrameInputScope() noexcept : outer_(g_windowState.recordingNextFrame) { g_windowState.recordingNextFrame = 1; }

NextFrameInputScope::~NextFrameInputScope() { g_windowState.recordingNextFrame = outer_; }

}  // namespace velmoor
