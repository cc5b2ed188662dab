// What the window tests do to the window as a user and the system would,
// and how they look at it, for each window system: window_driver_win32.cpp
// sends the window messages, window_driver_x11.cpp makes X events (XTest for
// the pointer, XSendEvent for keys) and reads the window with XGetImage. The
// test tables in window_tests.cpp and present_tests.cpp run on both.
//
// Send* hands the event to the window and lets the library handle it at
// once; Post* queues it for the next drain (VelmoorRaster_BeginFrame,
// VelmoorRaster_PumpMessages, a present).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "velmoor/raster.h"

namespace velmoor::test {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

namespace driver {

// "Velmoor test", in the system's UTF-16 character type.
extern const VelmoorChar16 kTestTitle[];

// The pointer waits in the corner of the screen opposite the window, so no
// real motion reaches a test's window.
void MovePointerAway();
// Lets the events the system owes (a warped pointer's motion, focus) arrive
// and be handled.
void Settle();
// Puts the window away from the screen's corner, so positions left of and
// above it are on the screen too.
void PlaceWindow(VelmoorWindowHandle window);
// Resizes the window to a width x height client area and lets the library
// learn of it; false if the system gave another size.
bool SetClientSize(VelmoorWindowHandle window, int32_t width, int32_t height);

void SendKeyDown(VelmoorWindowHandle window, uint32_t key);
void SendKeyRepeat(VelmoorWindowHandle window, uint32_t key);  // a held key's auto-repeat
void SendKeyUp(VelmoorWindowHandle window, uint32_t key);
void PostKeyDown(VelmoorWindowHandle window, uint32_t key);
void PostKeyRepeat(VelmoorWindowHandle window, uint32_t key);
void PostKeyUp(VelmoorWindowHandle window, uint32_t key);

// Positions in client pixels; outside the window too while the button is held.
void SendMouseMove(VelmoorWindowHandle window, int32_t x, int32_t y);
void SendLeftButton(VelmoorWindowHandle window, bool down, int32_t x, int32_t y);
void SendRightButton(VelmoorWindowHandle window, bool down, int32_t x, int32_t y);
void PostMouseMove(VelmoorWindowHandle window, int32_t x, int32_t y);
void PostLeftButton(VelmoorWindowHandle window, bool down, int32_t x, int32_t y);

void SendFocusGained(VelmoorWindowHandle window);
void SendFocusLost(VelmoorWindowHandle window);
// What the window's close button does.
void SendCloseRequest(VelmoorWindowHandle window);

// The pointer in client coordinates, and moving it there as the user does.
Point PointerPosition(VelmoorWindowHandle window);
void WarpPointer(VelmoorWindowHandle window, int32_t x, int32_t y);

// True when no cursor shows over the client area. On X11 the pointer must be
// over the window.
bool CursorHidden(VelmoorWindowHandle window);

// The window's client area as the screen shows it, 0x00RRGGBB.
std::vector<uint32_t> ReadClientArea(VelmoorWindowHandle window, int32_t width, int32_t height);

// True where a stretched present shows exactly the pixels of the scaling rule
// (nearest_scale.h): on X11 and under Wine; Windows's own stretch may differ.
bool StretchIsExact();

// A host image of width x height pixels, as VelmoorRaster_Present takes it:
// a DIB section in a memory device context on Windows, a pixel array on Linux.
class Image {
 public:
  Image(int32_t width, int32_t height);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  bool ok() const;
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint32_t* pixels();
  VelmoorDeviceContext source() const;
  template <typename Fn>
  void Fill(Fn colorAt) {
    uint32_t* p = pixels();
    for (int32_t y = 0; y < height_; ++y)
      for (int32_t x = 0; x < width_; ++x) p[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = colorAt(x, y);
  }
  void Fill(uint32_t color) {
    Fill([color](int32_t, int32_t) { return color; });
  }

 private:
  struct Impl;
  int32_t width_;
  int32_t height_;
  std::unique_ptr<Impl> impl_;
};

// The window as VelmoorRaster_Present's target: a device context of it on
// Windows (held for the object's life), the window handle on Linux.
class Target {
 public:
  explicit Target(VelmoorWindowHandle window);
  ~Target();
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  VelmoorDeviceContext get() const { return target_; }

 private:
  VelmoorWindowHandle window_;
  VelmoorDeviceContext target_;
};

// A target the copy into the window fails for.
VelmoorDeviceContext BrokenTarget();

// Presents `image` into `window`.
uint32_t Present(VelmoorWindowHandle window, Image& image, uint32_t* pixels = nullptr, uint32_t background = 0, int32_t clear = 0);

}  // namespace driver

// A pixel that tells where in the source it came from.
constexpr uint32_t CoordinateColor(int32_t x, int32_t y) { return (static_cast<uint32_t>(x) << 12) | static_cast<uint32_t>(y); }

// Opens a 320 x 240 window for each test and destroys it afterwards.
class WindowTest : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 320;
  static constexpr int32_t kHeight = 240;

  void SetUp() override { Open(); }
  void TearDown() override { VelmoorRaster_DestroyWindow(); }

  void Open() {
    driver::MovePointerAway();
    window_ = VelmoorRaster_CreateWindow(kWidth, kHeight, driver::kTestTitle);
    ASSERT_NE(window_, nullptr);
    driver::PlaceWindow(window_);
    // Before the first window of a process the pointer may not have moved.
    driver::MovePointerAway();
    driver::Settle();
    VelmoorRaster_BeginFrame();
  }

  void MoveMouse(int32_t x, int32_t y) const { driver::SendMouseMove(window_, x, y); }

  VelmoorWindowHandle window_ = nullptr;
};

}  // namespace velmoor::test
