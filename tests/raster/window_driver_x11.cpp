// The window tests' driver on X11: a connection of the test's own to the
// same server. The pointer and its buttons go through XTest, so the server
// moves the real pointer and grabs it for a held button; keys, focus and
// close requests are sent to the window with XSendEvent and XSetInputFocus,
// so they reach it whatever has the focus. The window is read back with
// XGetImage.
// GoogleTest first: Xlib defines macros (None, Bool) that its templates use as names.
#include "tests/raster/window_driver.h"
// clang-format off
// clang-format on
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdlib>

namespace velmoor::test::driver {
namespace {

// The connection is opened at the first call and then shared by every function here until the
// process ends. Without a display no window test can run, so the failure is recorded and the
// process stops.
Display* TestDisplay() {
  static Display* const display = [] {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
      ADD_FAILURE() << "the tests cannot open the display";
      std::abort();
    }
    return d;
  }();
  return display;
}

// The handle carries the X window's id as a pointer value; it is not an address and must not be
// dereferenced.
Window AsWindow(VelmoorWindowHandle window) { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }

// The X server has taken the test's requests and written the events they
// cause to the library's connection; a moment later they are readable there.
void Flush() {
  // The round trip makes sure the server has processed all earlier requests. False keeps events
  // already queued on the test's own connection.
  XSync(TestDisplay(), False);
  usleep(1000);
}

// Translating the client area's corner to the root window gives its true screen position even if a
// window manager has put the window inside a frame, where the window's own x and y would be
// relative to that frame.
Point WindowOrigin(VelmoorWindowHandle window) {
  Display* d = TestDisplay();
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(d, AsWindow(window), DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return {x, y};
}

// A virtual key's keysym on a US keyboard (the test server's layout).
KeySym KeysymOf(uint32_t key) {
  // Letters map to their lower-case keysyms, digits to themselves: 'A' is 0x41 and becomes 0x61
  // (XK_a), while '7' stays 0x37.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return key + (key >= 'A' ? 0x20 : 0);
  // The function keys are consecutive in both numberings: 0x7B gives XK_F1 + 11, which is F12. The
  // keypad digits below work the same way.
  if (key >= 0x70 && key <= 0x87) return XK_F1 + (key - 0x70);
  if (key >= 0x60 && key <= 0x69) return XK_KP_0 + (key - 0x60);
  switch (key) {
    case 0x08:
      return XK_BackSpace;
    case 0x09:
      return XK_Tab;
    case 0x0D:
      return XK_Return;
    case 0x10:
      return XK_Shift_L;
    case 0x11:
      return XK_Control_L;
    case 0x12:
      return XK_Alt_L;
    case 0x1B:
      return XK_Escape;
    case 0x20:
      return XK_space;
    case 0x25:
      return XK_Left;
    case 0x26:
      return XK_Up;
    case 0x27:
      return XK_Right;
    case 0x28:
      return XK_Down;
    default:
      return NoSymbol;
  }
}

// Builds the key event by hand. XSendEvent does not change the server's record of which keys are
// down, so a Shift sent this way does not show in the modifier state of later events; outside the
// keypad keys that state stays zero.
void SendKey(VelmoorWindowHandle window, uint32_t key, bool down) {
  Display* d = TestDisplay();
  const KeyCode keycode = XKeysymToKeycode(d, KeysymOf(key));
  // A failed assertion leaves only this function: no event is sent, the test is marked as failed,
  // and the caller still goes on to Handle or Flush.
  ASSERT_NE(keycode, 0) << "no keycode for virtual key " << key;
  XEvent event{};
  XKeyEvent& k = event.xkey;
  k.type = down ? KeyPress : KeyRelease;
  k.display = d;
  k.window = AsWindow(window);
  k.root = DefaultRootWindow(d);
  k.subwindow = None;
  k.time = CurrentTime;
  k.keycode = keycode;
  // NumLock (Mod2 on the test server) makes the keypad keys digits.
  if (key >= 0x60 && key <= 0x69) k.state = Mod2Mask;
  k.same_screen = True;
  // The event goes to the clients that selected this kind of key event on the window, so the mask
  // has to match the direction. Where the focus is does not matter.
  XSendEvent(d, AsWindow(window), True, down ? KeyPressMask : KeyReleaseMask, &event);
}

// XTest takes screen positions, so the window's origin is added, read afresh because the window
// may have moved. With the origin at (100, 100), client (-5, 20) becomes (95, 120).
void FakeMotion(VelmoorWindowHandle window, int32_t x, int32_t y) {
  Display* d = TestDisplay();
  const Point origin = WindowOrigin(window);
  XTestFakeMotionEvent(d, DefaultScreen(d), origin.x + x, origin.y + y, CurrentTime);
}

void FakeButton(VelmoorWindowHandle window, unsigned button, bool down, int32_t x, int32_t y) {
  // A fake button event carries no position and happens where the pointer is, so the motion must
  // come first.
  FakeMotion(window, x, y);
  XTestFakeButtonEvent(TestDisplay(), button, down ? True : False, CurrentTime);
}

// With format 32, Xlib takes the data as longs. An empty event mask without propagation delivers
// the message to the client that created the window, whatever events it selected.
void SendClientMessage(VelmoorWindowHandle window, Atom type, long value) {
  Display* d = TestDisplay();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = AsWindow(window);
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = value;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, AsWindow(window), False, NoEventMask, &event);
}

// The order matters: the pump can only handle events that have reached the library's connection.
// Send* functions end with this; Post* functions end with Flush and leave the events waiting.
void Handle() {
  Flush();
  VelmoorRaster_PumpMessages();
}

}  // namespace

const VelmoorChar16 kTestTitle[] = u"Velmoor test";

void MovePointerAway() {
  Display* d = TestDisplay();
  // The last pixel is one less than the size: on a 1920 x 1080 screen the pointer goes to (1919,
  // 1079). The library is not pumped, as this also runs before a window exists.
  XTestFakeMotionEvent(d, DefaultScreen(d), DisplayWidth(d, DefaultScreen(d)) - 1, DisplayHeight(d, DefaultScreen(d)) - 1, CurrentTime);
  XSync(d, False);
}

// Handling events can lead to further ones, which arrive only after another round trip, so one
// round would not be enough.
void Settle() {
  for (int i = 0; i < 5; ++i) Handle();
}

void PlaceWindow(VelmoorWindowHandle window) {
  // An origin of (100, 100) leaves 100 pixels to the left and above for positions with negative
  // client coordinates.
  XMoveWindow(TestDisplay(), AsWindow(window), 100, 100);
  Settle();
}

bool SetClientSize(VelmoorWindowHandle window, int32_t width, int32_t height) {
  Display* d = TestDisplay();
  XResizeWindow(d, AsWindow(window), static_cast<unsigned>(width), static_cast<unsigned>(height));
  // The library has to see the new size before the test goes on. The size is then read back from
  // the server, since a window manager may refuse or change the request.
  Settle();
  XWindowAttributes attributes{};
  XGetWindowAttributes(d, AsWindow(window), &attributes);
  return attributes.width == width && attributes.height == height;
}

// With detectable auto-repeat a held key repeats as presses alone.
void SendKeyDown(VelmoorWindowHandle window, uint32_t key) { SendKey(window, key, true), Handle(); }
// Nothing in the event marks a repeat. It is the same press again, and only the lack of a release
// before it tells the two apart.
void SendKeyRepeat(VelmoorWindowHandle window, uint32_t key) { SendKeyDown(window, key); }
void SendKeyUp(VelmoorWindowHandle window, uint32_t key) { SendKey(window, key, false), Handle(); }
void PostKeyDown(VelmoorWindowHandle window, uint32_t key) { SendKey(window, key, true), Flush(); }
void PostKeyRepeat(VelmoorWindowHandle window, uint32_t key) { PostKeyDown(window, key); }
void PostKeyUp(VelmoorWindowHandle window, uint32_t key) { SendKey(window, key, false), Flush(); }

void SendMouseMove(VelmoorWindowHandle window, int32_t x, int32_t y) { FakeMotion(window, x, y), Handle(); }
void SendLeftButton(VelmoorWindowHandle window, bool down, int32_t x, int32_t y) { FakeButton(window, Button1, down, x, y), Handle(); }
// X numbers the buttons left, middle, right, so the right one is Button3.
void SendRightButton(VelmoorWindowHandle window, bool down, int32_t x, int32_t y) { FakeButton(window, Button3, down, x, y), Handle(); }
void PostMouseMove(VelmoorWindowHandle window, int32_t x, int32_t y) { FakeMotion(window, x, y), Flush(); }
void PostLeftButton(VelmoorWindowHandle window, bool down, int32_t x, int32_t y) { FakeButton(window, Button1, down, x, y), Flush(); }

// This changes the server's real focus, and the server itself reports it to the window. The window
// must be viewable, or the request fails with BadMatch.
void SendFocusGained(VelmoorWindowHandle window) {
  XSetInputFocus(TestDisplay(), AsWindow(window), RevertToPointerRoot, CurrentTime);
  Handle();
}

void SendFocusLost(VelmoorWindowHandle window) {
  // The focus has to be the window's before it can lose it.
  XSetInputFocus(TestDisplay(), AsWindow(window), RevertToPointerRoot, CurrentTime);
  // PointerRoot lets the focus follow the pointer, which takes it from the window without needing
  // a second window to receive it.
  XSetInputFocus(TestDisplay(), PointerRoot, RevertToPointerRoot, CurrentTime);
  Handle();
}

// A window manager asks a window to close with this same message: type WM_PROTOCOLS, with
// WM_DELETE_WINDOW as the first value.
void SendCloseRequest(VelmoorWindowHandle window) {
  Display* d = TestDisplay();
  SendClientMessage(window, XInternAtom(d, "WM_PROTOCOLS", False), static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False)));
  Handle();
}

Point PointerPosition(VelmoorWindowHandle window) {
  Display* d = TestDisplay();
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
  // The server reports the position relative to the given window, so it can be negative or beyond
  // the size. The other outputs are required by the call but not used.
  XQueryPointer(d, AsWindow(window), &root, &child, &rootX, &rootY, &x, &y, &mask);
  return {x, y};
}

void WarpPointer(VelmoorWindowHandle window, int32_t x, int32_t y) {
  FakeMotion(window, x, y);
  // The server has moved the pointer when this returns, but the library has not been pumped: its
  // motion event waits for the next drain.
  XSync(TestDisplay(), False);
}

bool CursorHidden(VelmoorWindowHandle window) {
  Display* d = TestDisplay();
  XSync(d, False);
  const Point p = PointerPosition(window);
  XWindowAttributes attributes{};
  XGetWindowAttributes(d, AsWindow(window), &attributes);
  // XFixes returns the cursor shown on the screen at that moment, whichever window set it. With
  // the pointer elsewhere the answer would be about another window.
  EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < attributes.width && p.y < attributes.height) << "the pointer is not over the window";
  XFixesCursorImage* image = XFixesGetCursorImage(d);
  if (image == nullptr) {
    ADD_FAILURE() << "no cursor image";
    return false;
  }
  // The pixels are ARGB with alpha in the top byte. A hidden cursor is one whose pixels are all
  // fully transparent; a single pixel with some alpha makes it visible.
  bool invisible = true;
  for (size_t i = 0; i < size_t{image->width} * image->height; ++i)
    if ((image->pixels[i] >> 24) != 0) invisible = false;
  XFree(image);
  return invisible;
}

std::vector<uint32_t> ReadClientArea(VelmoorWindowHandle window, int32_t width, int32_t height) {
  Display* d = TestDisplay();
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  // The requested area must lie within the window and on the screen, or the server answers
  // BadMatch instead of giving an image.
  XImage* image = XGetImage(d, AsWindow(window), 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    ADD_FAILURE() << "XGetImage failed";
    // The vector already has its full size, filled with zeros, so a caller can index it after the
    // failure.
    return pixels;
  }
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
  XDestroyImage(image);
  return pixels;
}

bool StretchIsExact() { return true; }

struct Image::Impl {
  std::vector<uint32_t> pixels;
};

Image::Image(int32_t width, int32_t height)
    : width_(width), height_(height), impl_(new Impl{std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height))}) {}
Image::~Image() = default;
bool Image::ok() const { return true; }
uint32_t* Image::pixels() { return impl_->pixels.data(); }
// The source is the address of the first pixel, the same memory that pixels() returns, so a write
// there is seen by the next present.
VelmoorDeviceContext Image::source() const { return impl_->pixels.data(); }

// The target is the window handle itself, so the destructor has nothing to release.
Target::Target(VelmoorWindowHandle window) : window_(window), target_(window) {}
Target::~Target() = default;

// A window handle that is not the library's window.
VelmoorDeviceContext BrokenTarget() { return reinterpret_cast<VelmoorDeviceContext>(uintptr_t{DefaultRootWindow(TestDisplay())}); }

uint32_t Present(VelmoorWindowHandle window, Image& image, uint32_t* pixels, uint32_t background, int32_t clear) {
  return VelmoorRaster_Present(window, image.source(), pixels, image.width(), image.height(), background, clear);
}

}  // namespace velmoor::test::driver
