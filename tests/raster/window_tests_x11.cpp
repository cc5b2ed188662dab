// The window's X11-only rules: the window's class, title and protocols, the
// key map through the server's real keyboard (XTest), auto-repeat made
// detectable, a window destroyed by another client, presenting without a
// window, and a child of fork.
// GoogleTest first: Xlib defines macros (None, Bool) that its templates use as names.
#include <gtest/gtest.h>
// clang-format off
// clang-format on
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/raster/window_driver.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

// A connection of this file's own, for reading properties and the keyboard.
Display* Connection() {
  static Display* const display = XOpenDisplay(nullptr);
  return display;
}

Window AsWindow(VelmoorWindowHandle window) { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }

std::string Property(Window window, const char* name, Atom type) {
  Display* d = Connection();
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, 1024, False, type, &actualType, &format, &count, &after, &data) !=
          Success ||
      data == nullptr)
    return "<none>";
  std::string text(reinterpret_cast<char*>(data), count);
  XFree(data);
  return text;
}

// Presses or releases the key of `keysym` on the server's keyboard, which
// sends it to the window with the focus.
void FakeKey(KeySym keysym, bool down) {
  Display* d = Connection();
  XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), down ? True : False, CurrentTime);
  XSync(d, False);
  usleep(1000);
  VelmoorRaster_PumpMessages();
}

TEST(X11WindowCreation, NamesTheWindowAndItsClassAndAcceptsTheCloseProtocol) {
  ASSERT_NE(Connection(), nullptr);
  for (const VelmoorChar16* title : {static_cast<const VelmoorChar16*>(nullptr), u"Caf\u00e9 \u2603 \U0001F600"}) {
    const VelmoorWindowHandle handle = VelmoorRaster_CreateWindow(321, 241, title);
    ASSERT_NE(handle, nullptr);
    const Window window = AsWindow(handle);
    XSync(Connection(), False);
    EXPECT_EQ(Property(window, "_NET_WM_NAME", XInternAtom(Connection(), "UTF8_STRING", False)),
              title == nullptr ? "Velmoor App" : "Caf\xC3\xA9 \xE2\x98\x83 \xF0\x9F\x98\x80");
    EXPECT_EQ(Property(window, "WM_NAME", XA_STRING), title == nullptr ? "Velmoor App" : "Caf\xe9 ? ?");
    EXPECT_EQ(Property(window, "WM_CLASS", XA_STRING), std::string("VelmoorRasterWindow\0VelmoorRasterWindow\0", 40));
    Atom* protocols = nullptr;
    int count = 0;
    ASSERT_TRUE(XGetWMProtocols(Connection(), window, &protocols, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(protocols[0], XInternAtom(Connection(), "WM_DELETE_WINDOW", False));
    XFree(protocols);
    XWindowAttributes attributes{};
    XGetWindowAttributes(Connection(), window, &attributes);
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(attributes.width, 321);
    EXPECT_EQ(attributes.height, 241);
    EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  }
}

TEST_F(WindowTest, TheRealKeyboardMapsToVirtualKeys) {
  Display* d = Connection();
  XSetInputFocus(d, AsWindow(window_), RevertToPointerRoot, CurrentTime);
  driver::Settle();
  struct Case {
    KeySym keysym;
    uint32_t key;
  };
  const Case cases[] = {{XK_a, 'A'},
                        {XK_z, 'Z'},
                        {XK_0, '0'},
                        {XK_9, '9'},
                        {XK_F1, 0x70},
                        {XK_F12, 0x7B},
                        {XK_Left, 0x25},
                        {XK_Up, 0x26},
                        {XK_Right, 0x27},
                        {XK_Down, 0x28},
                        {XK_Escape, 0x1B},
                        {XK_Return, 0x0D},
                        {XK_space, 0x20},
                        {XK_Tab, 0x09},
                        {XK_BackSpace, 0x08},
                        {XK_Shift_L, 0x10},
                        {XK_Shift_R, 0x10},
                        {XK_Control_L, 0x11},
                        {XK_Control_R, 0x11},
                        {XK_Alt_L, 0x12},
                        {XK_KP_Add, 0x6B},
                        {XK_KP_Subtract, 0x6D},
                        {XK_KP_Multiply, 0x6A},
                        {XK_KP_Divide, 0x6F},
                        {XK_KP_Enter, 0x0D},
                        {XK_Home, 0x24},
                        {XK_Delete, 0x2E},
                        {XK_Prior, 0x21},
                        {XK_minus, 0xBD},
                        {XK_period, 0xBE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(XKeysymToString(c.keysym));
    if (XKeysymToKeycode(d, c.keysym) == 0) {
      ADD_FAILURE() << "the test server has no key for this keysym";
      continue;
    }
    FakeKey(c.keysym, true);
    EXPECT_EQ(VelmoorRaster_IsKeyDown(c.key), 1u);
    EXPECT_EQ(VelmoorRaster_IsKeyPressed(c.key), 1u);
    FakeKey(c.keysym, false);
    EXPECT_EQ(VelmoorRaster_IsKeyDown(c.key), 0u);
    VelmoorRaster_BeginFrame();
  }
  // The keypad: digits with NumLock on, navigation with it off, as on Windows;
  // the release lets go of the key the press was, whatever NumLock is by then.
  const KeyCode kp7 = XKeysymToKeycode(d, XK_KP_7);
  ASSERT_NE(kp7, 0);
  FakeKey(XK_Num_Lock, true);
  FakeKey(XK_Num_Lock, false);
  XTestFakeKeyEvent(d, kp7, True, CurrentTime);
  XSync(d, False);
  usleep(1000);
  VelmoorRaster_BeginFrame();
  EXPECT_EQ(VelmoorRaster_IsKeyDown(0x67), 1u) << "keypad 7 with NumLock";
  FakeKey(XK_Num_Lock, true);
  FakeKey(XK_Num_Lock, false);
  XTestFakeKeyEvent(d, kp7, False, CurrentTime);
  XSync(d, False);
  usleep(1000);
  VelmoorRaster_BeginFrame();
  EXPECT_EQ(VelmoorRaster_IsKeyDown(0x67), 0u);
  XTestFakeKeyEvent(d, kp7, True, CurrentTime);
  XSync(d, False);
  usleep(1000);
  VelmoorRaster_BeginFrame();
  EXPECT_EQ(VelmoorRaster_IsKeyDown(0x24), 1u) << "keypad 7 without NumLock is Home";
  XTestFakeKeyEvent(d, kp7, False, CurrentTime);
  XSync(d, False);
}

TEST_F(WindowTest, AHeldKeysAutoRepeatIsNoNewPress) {
  Display* d = Connection();
  XSetInputFocus(d, AsWindow(window_), RevertToPointerRoot, CurrentTime);
  driver::Settle();
  FakeKey(XK_q, true);
  VelmoorRaster_BeginFrame();
  // A second press of a held key is the server's auto-repeat: with the
  // library's detectable auto-repeat it arrives without a release between.
  FakeKey(XK_q, true);
  FakeKey(XK_q, true);
  EXPECT_EQ(VelmoorRaster_IsKeyDown('Q'), 1u);
  EXPECT_EQ(VelmoorRaster_IsKeyPressed('Q'), 0u);
  FakeKey(XK_q, false);
  EXPECT_EQ(VelmoorRaster_IsKeyDown('Q'), 0u);
}

TEST_F(WindowTest, AWindowDestroyedByAnotherClientRequestsTheClose) {
  Display* d = Connection();
  XDestroyWindow(d, AsWindow(window_));
  XSync(d, False);
  driver::Settle();
  EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 1u);
  // The library's later calls on the window that is gone fail quietly.
  driver::Image image(kWidth, kHeight);
  EXPECT_EQ(driver::Present(window_, image), VELMOOR_INVALID_ARGUMENT);
  VelmoorRaster_SetCursorLocked(1);
  VelmoorRaster_SetCursorHidden(1);
  VelmoorRaster_BeginFrame();
  EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  EXPECT_NE(VelmoorRaster_CreateWindow(64, 48, nullptr), nullptr) << "a new window after that";
}

TEST(X11PresentWithoutWindow, ClearsButHasNoWindowToCopyTo) {
  ASSERT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  std::vector<uint32_t> image(320 * 240, 0x00ABCDEFu);
  std::vector<uint32_t> next(320 * 240);
  for (int32_t paced : {0, 1}) {
    VelmoorRaster_SetPresentationMode(paced);
    EXPECT_EQ(VelmoorRaster_Present(image.data(), image.data(), next.data(), 320, 240, 0x00112233u, 1), VELMOOR_INVALID_ARGUMENT);
    EXPECT_EQ(next[0], 0x00112233u);
  }
  VelmoorRaster_SetPresentationMode(0);
  EXPECT_EQ(VelmoorRaster_BeginFrame(), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_PumpMessages(), VELMOOR_OK);
}

// What a child of fork finds, as bits of its exit status (0: all as expected).
int ChildOfForkFindings(VelmoorWindowHandle parentsWindow) {
  int failed = 0;
  const auto check = [&](bool ok, int bit) { failed |= ok ? 0 : 1 << bit; };
  // As with no window: nothing held, nothing to close, no layout.
  check(VelmoorRaster_WindowShouldClose() == 0, 0);
  check(VelmoorRaster_IsKeyDown('H') == 0, 1);
  check(VelmoorRaster_MouseX() == 0 && VelmoorRaster_MouseY() == 0, 2);
  std::vector<uint32_t> image(64 * 48, 0x00FF0000u);
  check(VelmoorRaster_Present(parentsWindow, image.data(), nullptr, 64, 48, 0, 0) == VELMOOR_INVALID_ARGUMENT, 3);
  // Draining reads nothing from the parent's connection.
  check(VelmoorRaster_BeginFrame() == VELMOOR_OK && VelmoorRaster_PumpMessages() == VELMOOR_OK, 4);
  check(VelmoorRaster_IsKeyPressed('F') == 0 && VelmoorRaster_IsKeyDown('F') == 0, 5);
  check(VelmoorRaster_DestroyWindow() == VELMOOR_OK, 6);
  // A window of its own, on a connection of its own.
  const VelmoorWindowHandle own = VelmoorRaster_CreateWindow(64, 48, nullptr);
  check(own != nullptr && own != parentsWindow, 7);
  check(own != nullptr && VelmoorRaster_Present(own, image.data(), nullptr, 64, 48, 0, 0) == VELMOOR_OK, 8);
  check(VelmoorRaster_DestroyWindow() == VELMOOR_OK, 9);
  return failed;
}

TEST_F(WindowTest, AChildOfForkLeavesTheParentsWindowAloneAndMayOpenItsOwn) {
  driver::SendKeyDown(window_, 'H');
  // Waiting on the parent's connection: the child must not take it.
  driver::PostKeyDown(window_, 'F');
  const pid_t child = fork();
  if (child == 0) _exit(ChildOfForkFindings(window_));
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits): " << WEXITSTATUS(status)
                                    << " (the child's state was the parent's, or its calls reached the parent's window)";
  // The parent's window goes on: its event is still there, its copies work.
  VelmoorRaster_BeginFrame();
  EXPECT_EQ(VelmoorRaster_IsKeyPressed('F'), 1u);
  EXPECT_EQ(VelmoorRaster_IsKeyDown('H'), 1u);
  driver::Image image(kWidth, kHeight);
  image.Fill(0x00345678u);
  ASSERT_EQ(driver::Present(window_, image), VELMOOR_OK);
  EXPECT_EQ(driver::ReadClientArea(window_, kWidth, kHeight)[0], 0x00345678u);
  driver::SendKeyUp(window_, 'F');
  driver::SendKeyUp(window_, 'H');
}

}  // namespace
}  // namespace velmoor::test
