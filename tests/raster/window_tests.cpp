// The window, frame loop, keyboard, mouse and cursor lock, driven through the
// window system as a user would (window_driver.h) and read back through the
// exports, as a host sees them. The same cases run on every window system.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "tests/raster/window_driver.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

constexpr uint32_t kEscape = 0x1B;

void ExpectKey(uint32_t key, uint32_t down, uint32_t pressed, const char* when) {
  EXPECT_EQ(VelmoorRaster_IsKeyDown(key), down) << "key " << key << " down, " << when;
  EXPECT_EQ(VelmoorRaster_IsKeyPressed(key), pressed) << "key " << key << " pressed, " << when;
}

TEST(WindowCreation, AcceptsOnlySizesFrom1To16384) {
  struct Case {
    int32_t width, height;
    bool opens;
  };
  const Case cases[] = {{0, 1, false},           {1, 0, false},    {16385, 1, false}, {1, 16385, false},    {-1, 100, false},
                        {100, INT32_MIN, false}, {16384, 1, true}, {1, 16384, true},  {16384, 16384, true}, {1, 1, true}};
  for (const Case& c : cases) {
    const VelmoorWindowHandle window = VelmoorRaster_CreateWindow(c.width, c.height, nullptr);
    EXPECT_EQ(window != nullptr, c.opens) << c.width << "x" << c.height;
    EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  }
}

TEST(WindowCreation, StartsWithTheCursorAtTheCentreAndNoMotion) {
  driver::MovePointerAway();
  const VelmoorWindowHandle window = VelmoorRaster_CreateWindow(321, 241, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(VelmoorRaster_MouseX(), 160);
  EXPECT_EQ(VelmoorRaster_MouseY(), 120);
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 0);
  EXPECT_EQ(VelmoorRaster_MouseDeltaY(), 0);
  EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 0u);
  EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  // Without a window, destroying is a no-op that succeeds.
  EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
}

TEST_F(WindowTest, ASecondWindowIsRefusedAndChangesNothing) {
  driver::SendKeyDown(window_, 'A');
  MoveMouse(10, 20);
  MoveMouse(15, 22);
  EXPECT_EQ(VelmoorRaster_CreateWindow(100, 100, nullptr), nullptr);
  ExpectKey('A', 1, 1, "after the refused create");
  EXPECT_EQ(VelmoorRaster_MouseX(), 15);
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 5);
  EXPECT_EQ(VelmoorRaster_MouseDeltaY(), 2);
  driver::SendKeyUp(window_, 'A');
}

TEST_F(WindowTest, KeysAcrossFrames) {
  driver::PostKeyDown(window_, 'A');
  VelmoorRaster_BeginFrame();
  ExpectKey('A', 1, 1, "first key-down");
  driver::PostKeyRepeat(window_, 'A');
  VelmoorRaster_BeginFrame();
  ExpectKey('A', 1, 0, "auto-repeat in the next frame");
  driver::PostKeyUp(window_, 'A');
  VelmoorRaster_BeginFrame();
  ExpectKey('A', 0, 0, "released");

  // Pressed and released between two frames: the press counts for the frame.
  driver::PostKeyDown(window_, 'B');
  driver::PostKeyUp(window_, 'B');
  VelmoorRaster_BeginFrame();
  ExpectKey('B', 0, 1, "pressed and released before the frame");
  VelmoorRaster_BeginFrame();
  ExpectKey('B', 0, 0, "one frame later");
}

TEST_F(WindowTest, KeysWithinAFrame) {
  driver::SendKeyDown(window_, 'C');
  ExpectKey('C', 1, 1, "key-down");
  driver::SendKeyRepeat(window_, 'C');
  ExpectKey('C', 1, 1, "auto-repeat within the frame");
  driver::SendKeyUp(window_, 'C');
  ExpectKey('C', 0, 1, "released within the frame");
  VelmoorRaster_BeginFrame();
  ExpectKey('C', 0, 0, "next frame");
}

// The codes a host reads are the same on every system.
TEST_F(WindowTest, KeysReadAsTheirVirtualKeyCodes) {
  const uint32_t keys[] = {'A',
                           'Z',
                           '0',
                           '9',
                           0x70 /* F1 */,
                           0x7B /* F12 */,
                           0x25 /* Left */,
                           0x28 /* Down */,
                           kEscape,
                           0x0D,
                           0x20,
                           0x09,
                           0x08,
                           0x10,
                           0x11,
                           0x12,
                           0x60 /* keypad 0 */,
                           0x69 /* keypad 9 */};
  for (const uint32_t key : keys) {
    driver::SendKeyDown(window_, key);
    for (uint32_t other = 0; other < 256; ++other) ExpectKey(other, other == key ? 1 : 0, other == key ? 1 : 0, "one key down");
    driver::SendKeyUp(window_, key);
    ExpectKey(key, 0, 1, "released");
    VelmoorRaster_BeginFrame();
  }
}

TEST_F(WindowTest, QueriesOutsideTheKeyTableReadAsUp) {
  driver::SendKeyDown(window_, 'A');
  for (uint32_t key : {256u, 0x1FFu, 0x141u, static_cast<uint32_t>(-1), static_cast<uint32_t>(INT32_MIN)})
    ExpectKey(key, 0, 0, "out of range");
  driver::SendKeyUp(window_, 'A');
}

TEST_F(WindowTest, EscapeAndFocusLossReleaseTheLockAndTheHiding) {
  enum class Trigger { kEscape, kFocusLoss };
  for (const Trigger trigger : {Trigger::kEscape, Trigger::kFocusLoss}) {
    SCOPED_TRACE(trigger == Trigger::kEscape ? "Escape" : "focus loss");
    driver::SendFocusGained(window_);
    VelmoorRaster_SetCursorLocked(1);
    VelmoorRaster_SetCursorHidden(1);
    driver::Settle();
    VelmoorRaster_BeginFrame();
    ASSERT_TRUE(driver::CursorHidden(window_));
    driver::SendKeyDown(window_, 'A');
    driver::SendLeftButton(window_, true, 160, 120);

    if (trigger == Trigger::kEscape) {
      driver::SendKeyDown(window_, kEscape);
    } else {
      driver::SendFocusLost(window_);
    }
    EXPECT_FALSE(driver::CursorHidden(window_)) << "the cursor is shown again";
    // Unlocked: a move into the margin is not pulled back to the centre.
    MoveMouse(5, 5);
    EXPECT_EQ(VelmoorRaster_MouseX(), 5);
    EXPECT_EQ(VelmoorRaster_MouseY(), 5);
    // Neither held keys nor the held button are let go.
    EXPECT_EQ(VelmoorRaster_IsKeyDown('A'), 1u);
    EXPECT_EQ(VelmoorRaster_MouseDown(), 1u);
    if (trigger == Trigger::kEscape) ExpectKey(kEscape, 1, 1, "Escape is a key like any other");
    // Regaining the focus does not hide the cursor again.
    driver::SendFocusGained(window_);
    EXPECT_FALSE(driver::CursorHidden(window_));

    driver::SendKeyUp(window_, kEscape);
    driver::SendKeyUp(window_, 'A');
    driver::SendLeftButton(window_, false, 5, 5);
  }
}

TEST_F(WindowTest, ACloseRequestStaysUntilTheWindowIsDestroyed) {
  EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 0u);
  driver::SendCloseRequest(window_);
  VelmoorRaster_BeginFrame();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 1u);
  VelmoorRaster_BeginFrame();
  EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 1u);
  // Closing only asks; the window stays and presents still work.
  driver::Image image(kWidth, kHeight);
  image.Fill(0x00123456u);
  ASSERT_EQ(driver::Present(window_, image), VELMOOR_OK);
  EXPECT_EQ(driver::ReadClientArea(window_, kWidth, kHeight)[0], 0x00123456u);
  EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 0u);
}

TEST(WindowLifecycle, CreationAndDestructionResetEverything) {
  ASSERT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  driver::MovePointerAway();
  // Settings made before creation are lost.
  VelmoorRaster_SetCursorHidden(1);
  VelmoorRaster_SetCursorLocked(1);
  VelmoorRaster_SetPresentationMode(1);
  const VelmoorWindowHandle window = VelmoorRaster_CreateWindow(320, 240, nullptr);
  ASSERT_NE(window, nullptr);
  driver::PlaceWindow(window);
  driver::Settle();
  const Point pointer = driver::PointerPosition(window);
  EXPECT_FALSE(pointer.x == 160 && pointer.y == 120) << "not recentred";
  driver::SendMouseMove(window, 5, 5);
  EXPECT_EQ(VelmoorRaster_MouseX(), 5) << "not locked";
  EXPECT_FALSE(driver::CursorHidden(window)) << "not hidden";
  {
    // Unpaced: a present right after another still copies.
    driver::Image first(320, 240), second(320, 240);
    first.Fill(0x0000FFu);
    second.Fill(0x00FF00u);
    ASSERT_EQ(driver::Present(window, first), VELMOOR_OK);
    ASSERT_EQ(driver::Present(window, second), VELMOOR_OK);
    EXPECT_EQ(driver::ReadClientArea(window, 320, 240)[0], 0x00FF00u);
  }

  // Destruction forgets all input and layout.
  driver::SendKeyDown(window, 'K');
  driver::SendLeftButton(window, true, 30, 40);
  driver::SendMouseMove(window, 50, 60);
  driver::SendCloseRequest(window);
  VelmoorRaster_SetCursorLocked(1);
  ASSERT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  ExpectKey('K', 0, 0, "after destruction");
  EXPECT_EQ(VelmoorRaster_MouseDown(), 0u);
  EXPECT_EQ(VelmoorRaster_MouseClicked(), 0u);
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 0);
  EXPECT_EQ(VelmoorRaster_MouseDeltaY(), 0);
  EXPECT_EQ(VelmoorRaster_MouseX(), 0);
  EXPECT_EQ(VelmoorRaster_MouseY(), 0);
  EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 0u);
  // The button went up while no window listened; let go of it for the next test.
  driver::MovePointerAway();
}

TEST_F(WindowTest, PumpMessagesKeepsTheFramesInput) {
  driver::PostKeyDown(window_, 'P');
  driver::PostMouseMove(window_, 10, 10);
  driver::PostMouseMove(window_, 13, 14);
  EXPECT_EQ(VelmoorRaster_PumpMessages(), VELMOOR_OK);
  driver::PostLeftButton(window_, true, 13, 14);
  EXPECT_EQ(VelmoorRaster_PumpMessages(), VELMOOR_OK);
  ExpectKey('P', 1, 1, "after two pumps");
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 3);
  EXPECT_EQ(VelmoorRaster_MouseDeltaY(), 4);
  EXPECT_EQ(VelmoorRaster_MouseClicked(), 1u);
  driver::SendLeftButton(window_, false, 13, 14);
  driver::SendKeyUp(window_, 'P');
}

TEST_F(WindowTest, MouseButtonAndMotion) {
  // The first motion after a reset has nothing to be relative to.
  MoveMouse(10, 20);
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 0);
  EXPECT_EQ(VelmoorRaster_MouseDeltaY(), 0);
  MoveMouse(30, 15);
  MoveMouse(25, 15);
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 15);
  EXPECT_EQ(VelmoorRaster_MouseDeltaY(), -5);
  EXPECT_EQ(VelmoorRaster_MouseX(), 25);
  EXPECT_EQ(VelmoorRaster_MouseY(), 15);
  VelmoorRaster_BeginFrame();
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 0);
  EXPECT_EQ(VelmoorRaster_MouseX(), 25);

  // A click within one frame.
  driver::PostLeftButton(window_, true, 25, 15);
  driver::PostLeftButton(window_, false, 25, 15);
  VelmoorRaster_BeginFrame();
  EXPECT_EQ(VelmoorRaster_MouseClicked(), 1u);
  EXPECT_EQ(VelmoorRaster_MouseDown(), 0u);
  VelmoorRaster_BeginFrame();
  EXPECT_EQ(VelmoorRaster_MouseClicked(), 0u);

  // Held and dragged out of the window: still the window's, with negative
  // positions left of and above the client area.
  driver::SendLeftButton(window_, true, 10, 10);
  EXPECT_EQ(VelmoorRaster_MouseDown(), 1u);
  EXPECT_EQ(VelmoorRaster_MouseClicked(), 1u);
  MoveMouse(-5, -7);
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 10 - 25 - 15);
  EXPECT_EQ(VelmoorRaster_MouseDeltaY(), 10 - 15 - 17);
  EXPECT_EQ(VelmoorRaster_MouseX(), 0);
  EXPECT_EQ(VelmoorRaster_MouseY(), 0);
  MoveMouse(900, 700);
  EXPECT_EQ(VelmoorRaster_MouseX(), 319);
  EXPECT_EQ(VelmoorRaster_MouseY(), 239);
  driver::SendFocusLost(window_);
  EXPECT_EQ(VelmoorRaster_MouseDown(), 1u) << "focus loss keeps the button";
  driver::SendLeftButton(window_, false, 900, 700);
  EXPECT_EQ(VelmoorRaster_MouseDown(), 0u);
  // Only the left button is tracked.
  VelmoorRaster_BeginFrame();
  driver::SendRightButton(window_, true, 20, 20);
  EXPECT_EQ(VelmoorRaster_MouseDown(), 0u);
  EXPECT_EQ(VelmoorRaster_MouseClicked(), 0u);
  driver::SendRightButton(window_, false, 20, 20);
}

// Locks the cursor and lets the motion of the recentre arrive.
void LockAndSettle(VelmoorWindowHandle window, int32_t centreX, int32_t centreY) {
  VelmoorRaster_SetCursorLocked(1);
  driver::Settle();
  // The recentre's own motion, in case the system has not sent it: it adds
  // nothing either way.
  driver::SendMouseMove(window, centreX, centreY);
  VelmoorRaster_BeginFrame();
}

void ExpectPointerAt(VelmoorWindowHandle window, int32_t x, int32_t y) {
  const Point p = driver::PointerPosition(window);
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, y);
}

TEST_F(WindowTest, ALockedCursorAccumulatesMotionAndIsPulledBackNearTheEdges) {
  VelmoorRaster_SetCursorLocked(1);
  ExpectPointerAt(window_, 160, 120);
  EXPECT_EQ(VelmoorRaster_MouseX(), 160);
  EXPECT_EQ(VelmoorRaster_MouseY(), 120);
  LockAndSettle(window_, 160, 120);
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 0);

  // Moves within the image add their motion; one into a margin (48 pixels
  // from an edge) is pulled back to the centre, and the recentre's own
  // motion adds nothing.
  struct Move {
    int32_t x, y;
    bool recentres;
  };
  const Move moves[] = {{170, 115, false},      {290, 115, true},      {160, 30, true},
                        {160 - 112, 120, true}, {160, 120 + 72, true}, {200, 150, false}};
  int32_t expectedX = 0, expectedY = 0, lastX = 160, lastY = 120;
  for (const Move& move : moves) {
    MoveMouse(move.x, move.y);
    // The recentre's own motion, in case the system has not sent it.
    if (move.recentres) MoveMouse(160, 120);
    driver::Settle();
    expectedX += move.x - lastX;
    expectedY += move.y - lastY;
    lastX = move.recentres ? 160 : move.x;
    lastY = move.recentres ? 120 : move.y;
    EXPECT_EQ(VelmoorRaster_MouseX(), lastX) << "after " << move.x << ", " << move.y;
    EXPECT_EQ(VelmoorRaster_MouseY(), lastY);
    if (move.recentres) ExpectPointerAt(window_, 160, 120);
  }
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), expectedX);
  EXPECT_EQ(VelmoorRaster_MouseDeltaY(), expectedY);

  // Locking a locked cursor does not recentre again.
  VelmoorRaster_BeginFrame();
  driver::WarpPointer(window_, 200, 100);
  driver::Settle();
  VelmoorRaster_SetCursorLocked(1);
  ExpectPointerAt(window_, 200, 100);

  // Unlocked, the margin pulls nothing back and the cursor stays where it is.
  EXPECT_EQ(VelmoorRaster_SetCursorLocked(0), VELMOOR_OK);
  MoveMouse(5, 5);
  EXPECT_EQ(VelmoorRaster_MouseX(), 5);
  const Point pointer = driver::PointerPosition(window_);
  EXPECT_FALSE(pointer.x == 160 && pointer.y == 120);
}

TEST_F(WindowTest, ImagesOf97PixelsOrLessRecentreOnEveryMotion) {
  // 1000 x 10 fits the 320 x 240 client area as 320 x 3 at (0, 118).
  driver::Image wide(1000, 10);
  ASSERT_TRUE(wide.ok());
  ASSERT_EQ(driver::Present(window_, wide), VELMOOR_OK);
  LockAndSettle(window_, 160, 119);
  // The centre (160, 119) is column 500, row 3 of the surface.
  const int32_t moves[][2] = {{165, 119}, {150, 119}, {160, 125}};
  for (const auto& move : moves) {
    MoveMouse(move[0], move[1]);
    EXPECT_EQ(VelmoorRaster_MouseX(), 500) << "recentred after " << move[0] << ", " << move[1];
    EXPECT_EQ(VelmoorRaster_MouseY(), 3);
    ExpectPointerAt(window_, 160, 119);
    MoveMouse(160, 119);
  }
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 5 - 10);
  EXPECT_EQ(VelmoorRaster_MouseDeltaY(), 6);
}

// Every per-frame reading is empty: nothing pressed or clicked, no motion.
void ExpectNoFrameInput(const char* when) {
  for (uint32_t key = 0; key < 256; ++key) EXPECT_EQ(VelmoorRaster_IsKeyPressed(key), 0u) << "key " << key << " pressed, " << when;
  EXPECT_EQ(VelmoorRaster_MouseClicked(), 0u) << when;
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 0) << when;
  EXPECT_EQ(VelmoorRaster_MouseDeltaY(), 0) << when;
}

// Input that arrives while the host draws, between BeginFrame and Present, is
// read by the present's drain after the host's last look at the frame: it
// counts for the next frame, exactly once, in both presentation modes, while
// the held state shows at once. What PumpMessages reads shows at once.
TEST_F(WindowTest, InputArrivingWhileTheHostDrawsCountsOnceForTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void()> before;  // ahead of the frame
    std::function<void()> whileDrawing;
    std::function<void()> afterPresent;  // still the same frame
    std::function<void()> nextFrame;
    std::function<void()> cleanup;
  };
  const auto nothing = [] {};
  const Case cases[] = {
      {"a key held", nothing, [&] { driver::PostKeyDown(window_, 'A'); }, [] { ExpectKey('A', 1, 0, "after the present"); },
       [] { ExpectKey('A', 1, 1, "next frame"); }, [&] { driver::SendKeyUp(window_, 'A'); }},
      {"a key pressed and released", nothing,
       [&] {
         driver::PostKeyDown(window_, 'B');
         driver::PostKeyUp(window_, 'B');
       },
       [] { ExpectKey('B', 0, 0, "after the present"); }, [] { ExpectKey('B', 0, 1, "next frame"); }, nothing},
      {"a click", nothing,
       [&] {
         driver::PostLeftButton(window_, true, 30, 40);
         driver::PostLeftButton(window_, false, 30, 40);
       },
       [] {
         EXPECT_EQ(VelmoorRaster_MouseClicked(), 0u);
         EXPECT_EQ(VelmoorRaster_MouseDown(), 0u);
       },
       [] {
         EXPECT_EQ(VelmoorRaster_MouseClicked(), 1u);
         EXPECT_EQ(VelmoorRaster_MouseDown(), 0u);
       },
       nothing},
      {"a held button", nothing, [&] { driver::PostLeftButton(window_, true, 30, 40); },
       [] {
         EXPECT_EQ(VelmoorRaster_MouseDown(), 1u);
         EXPECT_EQ(VelmoorRaster_MouseClicked(), 0u);
       },
       [] { EXPECT_EQ(VelmoorRaster_MouseClicked(), 1u); }, [&] { driver::SendLeftButton(window_, false, 30, 40); }},
      {"motion", [&] { MoveMouse(10, 10); },
       [&] {
         driver::PostMouseMove(window_, 13, 14);
         driver::PostMouseMove(window_, 20, 30);
       },
       [] {
         EXPECT_EQ(VelmoorRaster_MouseX(), 20) << "the position changes at once";
         EXPECT_EQ(VelmoorRaster_MouseY(), 30);
         EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 0);
         EXPECT_EQ(VelmoorRaster_MouseDeltaY(), 0);
       },
       [] {
         EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 10);
         EXPECT_EQ(VelmoorRaster_MouseDeltaY(), 20);
       },
       nothing},
      // The second move enters the margin: the present's drain recentres the
      // locked cursor, and neither the recentre nor its own motion adds to
      // either frame.
      {"a locked cursor's recentre", [&] { LockAndSettle(window_, 160, 120); },
       [&] {
         driver::PostMouseMove(window_, 170, 115);
         driver::PostMouseMove(window_, 290, 115);
       },
       [&] {
         ExpectPointerAt(window_, 160, 120);
         EXPECT_EQ(VelmoorRaster_MouseX(), 160);
         EXPECT_EQ(VelmoorRaster_MouseY(), 120);
         EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 0);
         // The recentre's own motion, in case the system has not sent it.
         MoveMouse(160, 120);
       },
       [] {
         EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 130);
         EXPECT_EQ(VelmoorRaster_MouseDeltaY(), -5);
       },
       [&] {
         driver::Settle();
         VelmoorRaster_SetCursorLocked(0);
       }},
      // The host asked for this drain: its press shows at once, and only in
      // this frame.
      {"a press pumped mid-frame", nothing,
       [&] {
         driver::PostKeyDown(window_, 'P');
         EXPECT_EQ(VelmoorRaster_PumpMessages(), VELMOOR_OK);
         ExpectKey('P', 1, 1, "after the pump");
       },
       [] { ExpectKey('P', 1, 1, "after the present"); }, [] { ExpectKey('P', 1, 0, "next frame"); },
       [&] { driver::SendKeyUp(window_, 'P'); }},
  };
  driver::Image image(kWidth, kHeight);
  ASSERT_TRUE(image.ok());
  for (const int32_t paced : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (paced ? ", paced" : ", unpaced"));
      ASSERT_EQ(VelmoorRaster_SetPresentationMode(paced), VELMOOR_OK);
      c.before();
      VelmoorRaster_BeginFrame();
      c.whileDrawing();
      // The host draws for longer than the paced drain interval, so the
      // paced present drains too.
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      ASSERT_EQ(driver::Present(window_, image), VELMOOR_OK);
      c.afterPresent();
      VelmoorRaster_BeginFrame();
      c.nextFrame();
      VelmoorRaster_BeginFrame();
      ExpectNoFrameInput("the frame after");
      c.cleanup();
      VelmoorRaster_BeginFrame();
    }
  }
}

}  // namespace
}  // namespace velmoor::test
