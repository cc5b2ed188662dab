// The window, frame loop, keyboard, mouse and cursor lock, driven through the
// real window procedure with SendMessageW / PostMessageW and read back through
// the exports, as a host sees them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "tests/raster/window_test_helpers_win32.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

constexpr LPARAM kRepeatBit = LPARAM{1} << 30;
constexpr LPARAM kAltDownBit = LPARAM{1} << 29;

HCURSOR Arrow() { return LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */); }

void ExpectKey(uint32_t key, uint32_t down, uint32_t pressed, const char* when) {
  EXPECT_EQ(VelmoorRaster_IsKeyDown(key), down) << "key " << key << " down, " << when;
  EXPECT_EQ(VelmoorRaster_IsKeyPressed(key), pressed) << "key " << key << " pressed, " << when;
}

TEST(WindowCreation, AcceptsOnlySizesFrom1To16384) {
  struct Case {
    int32_t width, height;
    bool opens;
  };
  const Case cases[] = {{0, 1, false},      {1, 0, false},       {16385, 1, false}, {1, 16385, false},    {-1, 100, false},
                        {100, INT32_MIN, false}, {16384, 1, true}, {1, 16384, true},  {16384, 16384, true}, {1, 1, true}};
  for (const Case& c : cases) {
    const VelmoorWindowHandle window = VelmoorRaster_CreateWindow(c.width, c.height, nullptr);
    EXPECT_EQ(window != nullptr, c.opens) << c.width << "x" << c.height;
    EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  }
}

TEST(WindowCreation, OpensAVisibleWindowOfTheClassWithTheClientSizeAsked) {
  MovePointerAway();
  for (const wchar_t* title : {static_cast<const wchar_t*>(nullptr), L"Custom title"}) {
    const auto window = static_cast<HWND>(VelmoorRaster_CreateWindow(321, 241, title));
    ASSERT_NE(window, nullptr);
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    EXPECT_EQ(std::wstring(text), title != nullptr ? title : L"Velmoor App");
    GetClassNameW(window, text, 64);
    EXPECT_EQ(std::wstring(text), L"VelmoorRasterWindow");
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 321);
    EXPECT_EQ(client.bottom, 241);
    // The cursor starts at the centre, rounded down, with no motion yet.
    EXPECT_EQ(VelmoorRaster_MouseX(), 160);
    EXPECT_EQ(VelmoorRaster_MouseY(), 120);
    EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 0);
    EXPECT_EQ(VelmoorRaster_MouseDeltaY(), 0);
    EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 0u);
    EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
    EXPECT_FALSE(IsWindow(window));
    // Without a window, destroying is a no-op that succeeds.
    EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  }
}

TEST_F(WindowTest, ASecondWindowIsRefusedAndChangesNothing) {
  Send(WM_KEYDOWN, 'A');
  MoveMouse(10, 20);
  MoveMouse(15, 22);
  EXPECT_EQ(VelmoorRaster_CreateWindow(100, 100, L"second"), nullptr);
  EXPECT_EQ(FindWindowW(L"VelmoorRasterWindow", L"second"), nullptr);
  ExpectKey('A', 1, 1, "after the refused create");
  EXPECT_EQ(VelmoorRaster_MouseX(), 15);
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 5);
  EXPECT_EQ(VelmoorRaster_MouseDeltaY(), 2);
}

TEST_F(WindowTest, KeysAcrossFrames) {
  Post(WM_KEYDOWN, 'A');
  VelmoorRaster_BeginFrame();
  ExpectKey('A', 1, 1, "first key-down");
  Post(WM_KEYDOWN, 'A', kRepeatBit);
  VelmoorRaster_BeginFrame();
  ExpectKey('A', 1, 0, "auto-repeat in the next frame");
  Post(WM_KEYUP, 'A');
  VelmoorRaster_BeginFrame();
  ExpectKey('A', 0, 0, "released");

  // Pressed and released between two frames: the press counts for the frame.
  Post(WM_KEYDOWN, 'B');
  Post(WM_KEYUP, 'B');
  VelmoorRaster_BeginFrame();
  ExpectKey('B', 0, 1, "pressed and released before the frame");
  VelmoorRaster_BeginFrame();
  ExpectKey('B', 0, 0, "one frame later");
}

TEST_F(WindowTest, KeysWithinAFrame) {
  struct Case {
    UINT down, up;
    LPARAM flags;
  };
  for (const Case& c : {Case{WM_KEYDOWN, WM_KEYUP, 0}, Case{WM_SYSKEYDOWN, WM_SYSKEYUP, kAltDownBit}}) {
    VelmoorRaster_BeginFrame();
    const LRESULT downResult = Send(c.down, 'C', c.flags);
    if (c.down == WM_KEYDOWN) EXPECT_EQ(downResult, 0);
    ExpectKey('C', 1, 1, "key-down");
    Send(c.down, 'C', c.flags | kRepeatBit);
    ExpectKey('C', 1, 1, "auto-repeat within the frame");
    const LRESULT upResult = Send(c.up, 'C', c.flags);
    if (c.up == WM_KEYUP) EXPECT_EQ(upResult, 0);
    ExpectKey('C', 0, 1, "released within the frame");
    VelmoorRaster_BeginFrame();
    ExpectKey('C', 0, 0, "next frame");
  }
}

TEST_F(WindowTest, CodesOutsideTheKeyTableChangeNothing) {
  Send(WM_KEYDOWN, 'A');
  VelmoorRaster_BeginFrame();
  // Codes whose low byte is a real key must not reach that key.
  for (WPARAM code : {WPARAM{256}, WPARAM{0x141}, WPARAM{0x10041}, ~WPARAM{0}}) {
    EXPECT_EQ(Send(WM_KEYDOWN, code), 0) << code;
    EXPECT_EQ(Send(WM_KEYUP, code), 0) << code;
    Send(WM_SYSKEYDOWN, code);
    Send(WM_SYSKEYUP, code);
  }
  for (uint32_t key = 0; key < 256; ++key) ExpectKey(key, key == 'A' ? 1 : 0, 0, "after out-of-range codes");

  // Queries above 255, negative codes included, read as up.
  Send(WM_KEYDOWN, 0xFF);
  Send(WM_KEYDOWN, 0);
  ExpectKey(0xFF, 1, 1, "code 255");
  ExpectKey(0, 1, 1, "code 0");
  for (uint32_t key : {256u, 0x1FFu, 0x100u, static_cast<uint32_t>(-1), static_cast<uint32_t>(INT32_MIN)}) ExpectKey(key, 0, 0, "query out of range");
}

TEST_F(WindowTest, EscapeAndFocusLossReleaseTheLockAndTheHiding) {
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
  };
  const Case cases[] = {{"Escape", WM_KEYDOWN, VK_ESCAPE}, {"Alt+Escape", WM_SYSKEYDOWN, VK_ESCAPE}, {"focus loss", WM_KILLFOCUS, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelmoorRaster_SetCursorLocked(1);
    VelmoorRaster_SetCursorHidden(1);
    SettleMessages();
    VelmoorRaster_BeginFrame();
    ASSERT_EQ(GetCursor(), nullptr);
    Send(WM_KEYDOWN, 'A');
    Send(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(160, 120));

    Send(c.message, c.wParam);
    EXPECT_EQ(GetCursor(), Arrow()) << "the cursor is shown again";
    Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(window_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), nullptr);
    // Unlocked: a move into the margin is not pulled back to the centre.
    MoveMouse(5, 5);
    EXPECT_EQ(VelmoorRaster_MouseX(), 5);
    EXPECT_EQ(VelmoorRaster_MouseY(), 5);
    // Neither held keys nor the held button are let go.
    EXPECT_EQ(VelmoorRaster_IsKeyDown('A'), 1u);
    EXPECT_EQ(VelmoorRaster_MouseDown(), 1u);
    if (c.wParam == VK_ESCAPE) ExpectKey(VK_ESCAPE, 1, 1, "Escape is a key like any other");
    // Regaining the focus does not hide the cursor again.
    Send(WM_SETFOCUS);
    Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(window_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), nullptr);

    Send(WM_KEYUP, VK_ESCAPE);
    Send(WM_KEYUP, 'A');
    Send(WM_LBUTTONUP, 0, PointParam(5, 5));
  }
}

TEST_F(WindowTest, AHiddenCursorStaysAwayOnlyOverTheClientArea) {
  EXPECT_EQ(VelmoorRaster_SetCursorHidden(7), VELMOOR_OK);
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_EQ(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(window_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
  EXPECT_EQ(GetCursor(), nullptr);
  // Over the caption the default cursor shows.
  Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(window_), MAKELPARAM(HTCAPTION, WM_MOUSEMOVE));
  EXPECT_NE(GetCursor(), nullptr);
  EXPECT_EQ(VelmoorRaster_SetCursorHidden(0), VELMOOR_OK);
  EXPECT_EQ(GetCursor(), Arrow());
}

TEST_F(WindowTest, ACloseRequestStaysUntilTheWindowIsDestroyed) {
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // Alt+F4 reaches WM_CLOSE through the default handling of WM_SYSKEYDOWN.
  const Case cases[] = {{"WM_CLOSE", WM_CLOSE, 0, 0}, {"WM_DESTROY", WM_DESTROY, 0, 0}, {"Alt+F4", WM_SYSKEYDOWN, VK_F4, kAltDownBit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 0u);
    Send(c.message, c.wParam, c.lParam);
    VelmoorRaster_BeginFrame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 1u);
    VelmoorRaster_BeginFrame();
    EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 1u);
    EXPECT_TRUE(IsWindow(window_)) << "closing only asks; the host destroys";
    EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
    EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 0u);
    Open();
  }
}

TEST(WindowLifecycle, CreationAndDestructionResetEverything) {
  ASSERT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  MovePointerAway();
  // Settings made before creation are lost.
  VelmoorRaster_SetCursorHidden(1);
  VelmoorRaster_SetCursorLocked(1);
  VelmoorRaster_SetPresentationMode(1);
  const auto window = static_cast<HWND>(VelmoorRaster_CreateWindow(320, 240, nullptr));
  ASSERT_NE(window, nullptr);
  SettleMessages();
  SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_NE(GetCursor(), nullptr) << "not hidden";
  const POINT centre = ClientToScreenPoint(window, 160, 120);
  const POINT pointer = PointerPosition();
  EXPECT_FALSE(pointer.x == centre.x && pointer.y == centre.y) << "not recentred";
  SendMessageW(window, WM_MOUSEMOVE, 0, PointParam(5, 5));
  EXPECT_EQ(VelmoorRaster_MouseX(), 5) << "not locked";
  {
    // Unpaced: a present right after another still copies.
    WindowDc target(window);
    DibSurface first(320, 240), second(320, 240);
    first.Fill([](int32_t, int32_t) { return 0x0000FFu; });
    second.Fill([](int32_t, int32_t) { return 0x00FF00u; });
    ASSERT_EQ(VelmoorRaster_Present(target.get(), first.dc(), nullptr, 320, 240, 0, 0), VELMOOR_OK);
    ASSERT_EQ(VelmoorRaster_Present(target.get(), second.dc(), nullptr, 320, 240, 0, 0), VELMOOR_OK);
    EXPECT_EQ(ReadClientArea(window, 320, 240)[0], 0x00FF00u);
  }

  // Destruction forgets all input and layout.
  SendMessageW(window, WM_KEYDOWN, 'K', 0);
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(30, 40));
  SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, PointParam(50, 60));
  SendMessageW(window, WM_CLOSE, 0, 0);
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
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(WindowLifecycle, FrameStartAndPumpDrainTheThreadsQueueWithoutAWindow) {
  ASSERT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  for (auto drain : {&VelmoorRaster_BeginFrame, &VelmoorRaster_PumpMessages}) {
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0));
    EXPECT_EQ(drain(), VELMOOR_OK);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_APP + 1, WM_APP + 1, PM_REMOVE));
  }
}

TEST_F(WindowTest, PumpMessagesKeepsTheFramesInput) {
  Post(WM_KEYDOWN, 'P');
  Post(WM_MOUSEMOVE, 0, PointParam(10, 10));
  Post(WM_MOUSEMOVE, 0, PointParam(13, 14));
  EXPECT_EQ(VelmoorRaster_PumpMessages(), VELMOOR_OK);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(13, 14));
  EXPECT_EQ(VelmoorRaster_PumpMessages(), VELMOOR_OK);
  ExpectKey('P', 1, 1, "after two pumps");
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 3);
  EXPECT_EQ(VelmoorRaster_MouseDeltaY(), 4);
  EXPECT_EQ(VelmoorRaster_MouseClicked(), 1u);
  Send(WM_LBUTTONUP, 0, PointParam(13, 14));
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
  Post(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(25, 15));
  Post(WM_LBUTTONUP, 0, PointParam(25, 15));
  VelmoorRaster_BeginFrame();
  EXPECT_EQ(VelmoorRaster_MouseClicked(), 1u);
  EXPECT_EQ(VelmoorRaster_MouseDown(), 0u);
  VelmoorRaster_BeginFrame();
  EXPECT_EQ(VelmoorRaster_MouseClicked(), 0u);

  // Held and dragged out of the window: captured, with negative positions
  // left of and above the client area.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(10, 10));
  EXPECT_EQ(GetCapture(), window_);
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
  Send(WM_KILLFOCUS);
  EXPECT_EQ(VelmoorRaster_MouseDown(), 1u) << "focus loss keeps the button";
  Send(WM_LBUTTONUP, 0, PointParam(900, 700));
  EXPECT_EQ(VelmoorRaster_MouseDown(), 0u);
  EXPECT_EQ(GetCapture(), nullptr);
  // Only the left button is tracked.
  Send(WM_RBUTTONDOWN, MK_RBUTTON, PointParam(20, 20));
  EXPECT_EQ(VelmoorRaster_MouseDown(), 0u);
  Send(WM_RBUTTONUP, 0, PointParam(20, 20));
}

// Locks the cursor and lets the motion of the recentre arrive.
void LockAndSettle(HWND window, int32_t centreX, int32_t centreY) {
  VelmoorRaster_SetCursorLocked(1);
  SettleMessages();
  // The recentre's own motion, in case the system has not sent it: it adds
  // nothing either way.
  SendMessageW(window, WM_MOUSEMOVE, 0, PointParam(centreX, centreY));
  VelmoorRaster_BeginFrame();
}

TEST_F(WindowTest, ALockedCursorAccumulatesMotionAndIsPulledBackNearTheEdges) {
  VelmoorRaster_SetCursorLocked(1);
  const POINT centre = ClientToScreenPoint(window_, 160, 120);
  POINT pointer = PointerPosition();
  EXPECT_EQ(pointer.x, centre.x);
  EXPECT_EQ(pointer.y, centre.y);
  EXPECT_EQ(VelmoorRaster_MouseX(), 160);
  EXPECT_EQ(VelmoorRaster_MouseY(), 120);
  LockAndSettle(window_, 160, 120);
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 0);

  MoveMouse(170, 115);  // 10 right, 5 up, well inside the image
  EXPECT_EQ(VelmoorRaster_MouseX(), 170);
  MoveMouse(290, 115);  // into the right margin: pulled back to the centre
  EXPECT_EQ(VelmoorRaster_MouseX(), 160);
  EXPECT_EQ(VelmoorRaster_MouseY(), 120);
  MoveMouse(160, 120);  // the recentre's own motion adds nothing
  SettleMessages();
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 130);
  EXPECT_EQ(VelmoorRaster_MouseDeltaY(), -5);

  // Locking a locked cursor does not recentre again.
  VelmoorRaster_BeginFrame();
  const POINT elsewhere = ClientToScreenPoint(window_, 200, 100);
  SetCursorPos(elsewhere.x, elsewhere.y);
  SettleMessages();
  VelmoorRaster_SetCursorLocked(1);
  pointer = PointerPosition();
  EXPECT_EQ(pointer.x, elsewhere.x);
  EXPECT_EQ(pointer.y, elsewhere.y);

  // Unlocked, the margin pulls nothing back and the cursor stays where it is.
  EXPECT_EQ(VelmoorRaster_SetCursorLocked(0), VELMOOR_OK);
  MoveMouse(5, 5);
  EXPECT_EQ(VelmoorRaster_MouseX(), 5);
  pointer = PointerPosition();
  EXPECT_EQ(pointer.x, elsewhere.x);
}

TEST_F(WindowTest, ImagesOf97PixelsOrLessRecentreOnEveryMotion) {
  // 1000 x 10 fits the 320 x 240 client area as 320 x 3 at (0, 118).
  {
    WindowDc target(window_);
    DibSurface wide(1000, 10);
    ASSERT_TRUE(wide.ok());
    ASSERT_EQ(VelmoorRaster_Present(target.get(), wide.dc(), nullptr, 1000, 10, 0, 0), VELMOOR_OK);
  }
  LockAndSettle(window_, 160, 119);
  // The centre (160, 119) is column 500, row 3 of the surface.
  const int32_t moves[][2] = {{165, 119}, {150, 119}, {160, 125}};
  for (const auto& move : moves) {
    MoveMouse(move[0], move[1]);
    EXPECT_EQ(VelmoorRaster_MouseX(), 500) << "recentred after " << move[0] << ", " << move[1];
    EXPECT_EQ(VelmoorRaster_MouseY(), 3);
    MoveMouse(160, 119);
  }
  EXPECT_EQ(VelmoorRaster_MouseDeltaX(), 5 - 10);
  EXPECT_EQ(VelmoorRaster_MouseDeltaY(), 6);
}

}  // namespace
}  // namespace velmoor::test
