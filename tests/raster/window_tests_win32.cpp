// The window's Windows-only rules, driven through the real window procedure
// with SendMessageW / PostMessageW: the class and the window style, system
// keys, raw key codes, WM_SETCURSOR, WM_DESTROY and Alt+F4, mouse capture,
// and draining the thread's queue without a window.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "tests/raster/window_driver.h"
#include "tests/raster/window_test_helpers_win32.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

// Sends messages into the window and reads the outcome back through the VelmoorRaster_ queries and
// through Win32 state such as the cursor and the mouse capture. SendMessageW returns only after
// the window procedure has run, so a check may follow a Send at once. Presses last until
// VelmoorRaster_BeginFrame, so the place where a test starts a frame decides what IsKeyPressed
// reports. Tests on Win32WindowTest work on the fixture's window_, while the two plain tests open
// or destroy windows themselves.
constexpr LPARAM kRepeatBit = LPARAM{1} << 30;
constexpr LPARAM kAltDownBit = LPARAM{1} << 29;

// A null instance asks for the shared system cursor, so the handle can be compared with
// GetCursor() and must not be destroyed.
HCURSOR Arrow() { return LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */); }

// Down and pressed are checked apart because they can differ: a key pressed and released within
// one frame is up (0) but still counts as pressed (1).
void ExpectKey(uint32_t key, uint32_t down, uint32_t pressed, const char* when) {
  EXPECT_EQ(VelmoorRaster_IsKeyDown(key), down) << "key " << key << " down, " << when;
  EXPECT_EQ(VelmoorRaster_IsKeyPressed(key), pressed) << "key " << key << " pressed, " << when;
}

class Win32WindowTest : public WindowTest {
 protected:
  HWND hwnd() const { return static_cast<HWND>(window_); }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return SendMessageW(hwnd(), message, wParam, lParam); }
};

TEST(Win32WindowCreation, OpensAVisibleWindowOfTheClassWithTheClientSizeAsked) {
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
    // The style is a combination of several bits, so the masked value must equal the whole mask; a
    // test for non-zero would pass with just one of them set.
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 321);
    EXPECT_EQ(client.bottom, 241);
    // Only one window may be open at a time: the second call returns null, and the search by title
    // shows that it left no window behind.
    EXPECT_EQ(VelmoorRaster_CreateWindow(100, 100, L"second"), nullptr);
    EXPECT_EQ(FindWindowW(L"VelmoorRasterWindow", L"second"), nullptr);
    EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
    EXPECT_FALSE(IsWindow(window));
  }
}

TEST_F(Win32WindowTest, SystemKeysFollowTheKeyRulesAndTheDefaultHandling) {
  Send(WM_SYSKEYDOWN, 'C', kAltDownBit);
  ExpectKey('C', 1, 1, "system key-down");
  Send(WM_SYSKEYDOWN, 'C', kAltDownBit | kRepeatBit);
  ExpectKey('C', 1, 1, "auto-repeat within the frame");
  Send(WM_SYSKEYUP, 'C', kAltDownBit);
  ExpectKey('C', 0, 1, "released within the frame");
  EXPECT_EQ(Send(WM_KEYDOWN, 'D'), 0);
  EXPECT_EQ(Send(WM_KEYUP, 'D'), 0);
}

TEST_F(Win32WindowTest, CodesOutsideTheKeyTableChangeNothing) {
  // Holding 'A' across a frame start leaves it down but no longer pressed. A stray release through
  // 0x141 or 0x10041, whose low byte is 0x41 ('A'), would then show as down = 0.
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
  Send(WM_KEYDOWN, 0xFF);
  Send(WM_KEYDOWN, 0);
  ExpectKey(0xFF, 1, 1, "code 255");
  ExpectKey(0, 1, 1, "code 0");
}

TEST_F(Win32WindowTest, AltEscapeReleasesTheLockAndTheHiding) {
  VelmoorRaster_SetCursorLocked(1);
  VelmoorRaster_SetCursorHidden(1);
  SettleMessages();
  ASSERT_EQ(GetCursor(), nullptr);
  Send(WM_SYSKEYDOWN, VK_ESCAPE, kAltDownBit);
  EXPECT_EQ(GetCursor(), Arrow());
  ExpectKey(VK_ESCAPE, 1, 1, "Alt+Escape");
  Send(WM_MOUSEMOVE, 0, PointParam(5, 5));
  EXPECT_EQ(VelmoorRaster_MouseX(), 5) << "unlocked";
  Send(WM_SYSKEYUP, VK_ESCAPE, kAltDownBit);
}

TEST_F(Win32WindowTest, AHiddenCursorStaysAwayOnlyOverTheClientArea) {
  EXPECT_EQ(VelmoorRaster_SetCursorHidden(7), VELMOOR_OK);
  EXPECT_EQ(GetCursor(), nullptr);
  // The low word of lParam is the hit-test code. A result of 1 says the message was handled, which
  // keeps the default handling from setting the class cursor again.
  EXPECT_EQ(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
  EXPECT_EQ(GetCursor(), nullptr);
  // Over the caption the default cursor shows.
  Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd()), MAKELPARAM(HTCAPTION, WM_MOUSEMOVE));
  EXPECT_NE(GetCursor(), nullptr);
  EXPECT_EQ(VelmoorRaster_SetCursorHidden(0), VELMOOR_OK);
  EXPECT_EQ(GetCursor(), Arrow());
}

TEST_F(Win32WindowTest, DestructionAndAltF4RequestTheClose) {
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // Alt+F4 reaches WM_CLOSE through the default handling of WM_SYSKEYDOWN.
  const Case cases[] = {{"WM_DESTROY", WM_DESTROY, 0, 0}, {"Alt+F4", WM_SYSKEYDOWN, VK_F4, kAltDownBit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 0u);
    Send(c.message, c.wParam, c.lParam);
    // Starting a frame drains the queue, so anything the default handling posted for Alt+F4 is
    // delivered before the request is read.
    VelmoorRaster_BeginFrame();
    EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 1u);
    EXPECT_TRUE(IsWindow(hwnd())) << "closing only asks; the host destroys";
    // Destroying the window also clears the close request, so the window opened below starts the
    // next case from 0.
    EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
    EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 0u);
    Open();
  }
}

TEST_F(Win32WindowTest, TheHeldButtonCapturesTheMouse) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(10, 10));
  EXPECT_EQ(GetCapture(), hwnd());
  Send(WM_LBUTTONUP, 0, PointParam(900, 700));
  EXPECT_EQ(GetCapture(), nullptr);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(10, 10));
  // Destroying the window with the button still held must end the capture too, since no
  // WM_LBUTTONUP is sent here.
  VelmoorRaster_DestroyWindow();
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(Win32WindowLifecycle, FrameStartAndPumpDrainTheThreadsQueueWithoutAWindow) {
  ASSERT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  for (auto drain : {&VelmoorRaster_BeginFrame, &VelmoorRaster_PumpMessages}) {
    // A thread message belongs to no window, so it leaves the queue only if the drain looks beyond
    // one window's messages.
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0));
    EXPECT_EQ(drain(), VELMOOR_OK);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_APP + 1, WM_APP + 1, PM_REMOVE));
  }
}

}  // namespace
}  // namespace velmoor::test
