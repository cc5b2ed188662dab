// The per-frame input (keys pressed, the click, the motion) and the frame it
// counts for. The host reads a frame's input between BeginFrame and Present;
// Present drains the window's events after that last look, so what its drain
// reads is held aside for the next frame, and BeginFrame, once it has cleared
// the old frame's input, starts the new one with it. Every other drain
// (BeginFrame's own, PumpMessages, messages the system sends at once) records
// into the frame the host is reading. Each press, click and motion is seen in
// exactly one frame; the held state (keys, button, position) is not per frame
// and changes at once.
#pragma once

#include <cstdint>

namespace velmoor {

// Key `key` (< kKeyCount) went down, the left button went down, the cursor
// moved from (fromX, fromY) to (toX, toY).
void RecordKeyPressed(uint32_t key) noexcept;
void RecordMouseClicked() noexcept;
void RecordMouseMotion(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) noexcept;

// Clears the frame's input and takes what a present's drain held aside.
void StartFrameInput() noexcept;

// While one lives, the events handled record into the next frame.
class NextFrameInputScope {
 public:
  NextFrameInputScope() noexcept;
  ~NextFrameInputScope();
  NextFrameInputScope(const NextFrameInputScope&) = delete;
  NextFrameInputScope& operator=(const NextFrameInputScope&) = delete;

 private:
  uint8_t outer_;
};

}  // namespace velmoor
