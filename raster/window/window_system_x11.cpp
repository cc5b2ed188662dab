// The window system on X11: the display connection, the window, its events
// and the cursor, through the Xlib functions loaded at run time.
#include <X11/cursorfont.h>

#include <cstring>
#include <string>

#include "raster/window/key_map_x11.h"
#include "raster/window/title_text.h"
#include "raster/window/window_events.h"
#include "raster/window/window_system.h"
#include "raster/window/x11_connection_x11.h"

namespace velmoor {
namespace window_system {
namespace {

using x11::g_connection;

constexpr char kWindowClassName[] = "VelmoorRasterWindow";
constexpr char kDefaultWindowTitle[] = "Velmoor App";

constexpr long kEventMask =
    KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | FocusChangeMask | StructureNotifyMask;

// Focus changes that move the keyboard focus to or from this window; the
// pointer's wanderings under PointerRoot focus and grabs are none.
bool IsFocusChange(const XFocusChangeEvent& event) {
  if (event.mode == NotifyGrab || event.mode == NotifyUngrab) return false;
  return event.detail != NotifyPointer && event.detail != NotifyInferior;
}

// Without detectable auto-repeat the server sends a release and a press with
// the same time for every repeat; the release is dropped, so the press finds
// the key down.
bool IsRepeatRelease(const XKeyEvent& release) {
  const x11::Library& x = *g_connection.x;
  if (g_connection.detectableAutoRepeat || x.XEventsQueued(g_connection.display, QueuedAfterReading) == 0) return false;
  XEvent next;
  x.XPeekEvent(g_connection.display, &next);
  return next.type == KeyPress && next.xkey.keycode == release.keycode && next.xkey.time == release.time;
}

// The key's own symbol (level 0: 'a' with or without Shift), except on the
// keypad, where the modifiers (NumLock) choose between digits and navigation.
uint32_t KeyOf(XKeyEvent& event) {
  const x11::Library& x = *g_connection.x;
  KeySym keysym = x.XLookupKeysym(&event, 0);
  if (x11::IsKeypadKeysym(keysym)) {
    char text[8];
    x.XLookupString(&event, text, sizeof text, &keysym, nullptr);
  }
  return x11::VirtualKeyOf(keysym);
}

void HandleKey(XKeyEvent& event, bool down) {
  uint8_t& held = g_connection.keyOfKeycode[event.keycode & 0xFF];
  if (down) {
    const uint32_t key = KeyOf(event);
    if (key == 0) return;
    held = static_cast<uint8_t>(key);
    OnKeyDown(key);
    return;
  }
  if (IsRepeatRelease(event)) return;
  const uint32_t key = held != 0 ? held : KeyOf(event);
  held = 0;
  if (key != 0) OnKeyUp(key);
}

void HandleEvent(XEvent& event) {
  x11::Connection& c = g_connection;
  switch (event.type) {
    case ClientMessage:
      if (event.xclient.message_type == c.wmProtocols && static_cast<Atom>(event.xclient.data.l[0]) == c.wmDeleteWindow) OnCloseRequested();
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == c.window) {
        c.windowAlive = false;
        OnCloseRequested();
      }
      break;
    case ConfigureNotify:
      if (event.xconfigure.window == c.window) {
        c.clientWidth = event.xconfigure.width;
        c.clientHeight = event.xconfigure.height;
      }
      break;
    case FocusIn:
      if (IsFocusChange(event.xfocus)) OnFocusGained();
      break;
    case FocusOut:
      if (IsFocusChange(event.xfocus)) OnFocusLost();
      break;
    case KeyPress:
      HandleKey(event.xkey, true);
      break;
    case KeyRelease:
      HandleKey(event.xkey, false);
      break;
    case MotionNotify:
      OnMouseMove(event.xmotion.x, event.xmotion.y);
      break;
    // While the button is held the server grabs the pointer for the window,
    // so the release and the motion outside it arrive here too.
    case ButtonPress:
      if (event.xbutton.button == Button1) OnLeftButtonDown(event.xbutton.x, event.xbutton.y);
      break;
    case ButtonRelease:
      if (event.xbutton.button == Button1) OnLeftButtonUp(event.xbutton.x, event.xbutton.y);
      break;
    default:
      break;
  }
}

// The title in the two encodings the window's properties take.
struct TitleTexts {
  std::string utf8 = kDefaultWindowTitle;
  std::string latin1 = kDefaultWindowTitle;
};

void SetTitle(const TitleTexts& title) {
  x11::Connection& c = g_connection;
  const x11::Library& x = *c.x;
  x.XStoreName(c.display, c.window, title.latin1.c_str());
  const Atom netWmName = x.XInternAtom(c.display, "_NET_WM_NAME", False);
  const Atom utf8String = x.XInternAtom(c.display, "UTF8_STRING", False);
  x.XChangeProperty(c.display, c.window, netWmName, utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.utf8.data()), static_cast<int>(title.utf8.size()));
}

Cursor MakeInvisibleCursor() {
  x11::Connection& c = g_connection;
  const x11::Library& x = *c.x;
  static const char kEmpty[1] = {0};
  const Pixmap blank = x.XCreateBitmapFromData(c.display, c.window, kEmpty, 1, 1);
  XColor black{};
  const Cursor cursor = x.XCreatePixmapCursor(c.display, blank, blank, &black, &black, 0, 0);
  x.XFreePixmap(c.display, blank);
  return cursor;
}

// Gives back the window and everything made for it; the connection stays for
// the next window, unless it broke.
void ReleaseWindow() {
  x11::Connection& c = g_connection;
  x11::ReleaseStagingImage(c);
  x11::Guarded([&] {
    const x11::Library& x = *c.x;
    if (c.window != 0 && c.windowAlive) x.XDestroyWindow(c.display, c.window);
    if (c.arrowCursor != 0) x.XFreeCursor(c.display, c.arrowCursor);
    if (c.invisibleCursor != 0) x.XFreeCursor(c.display, c.invisibleCursor);
    if (c.colormap != 0) x.XFreeColormap(c.display, c.colormap);
    // The window's events that are still on their way go with it.
    x.XSync(c.display, True);
  });
  c.window = 0;
  c.windowAlive = false;
  c.arrowCursor = 0;
  c.invisibleCursor = 0;
  c.colormap = 0;
  c.clientWidth = 0;
  c.clientHeight = 0;
  std::memset(c.keyOfKeycode, 0, sizeof c.keyOfKeycode);
  if (!x11::IsUsable(c)) x11::CloseConnection();
}

}  // namespace

bool PrepareWindow(int32_t clientWidth, int32_t clientHeight, OuterSize& outer) noexcept {
  x11::Connection& c = g_connection;
  c.x = x11::LoadFunctions();
  if (c.x == nullptr || !x11::EnsureConnection()) return false;
  // The window manager adds its frame around the client area.
  outer = {clientWidth, clientHeight};
  return true;
}

VelmoorWindowHandle CreatePlatformWindow(const OuterSize& outer, const VelmoorChar16* title) noexcept {
  x11::Connection& c = g_connection;
  const x11::Library& x = *c.x;
  TitleTexts titleTexts;
  try {
    if (title != nullptr) {
      titleTexts.utf8 = TitleAsUtf8(title);
      titleTexts.latin1 = TitleAsLatin1(title);
    }
  } catch (...) {
    // Out of memory for the title's text: no window.
    return nullptr;
  }
  const uint64_t errorsBefore = c.protocolErrors;
  const bool usable = x11::Guarded([&] {
    const Window root = RootWindow(c.display, c.screen);
    XSetWindowAttributes attributes{};
    unsigned long mask = CWBackPixmap | CWBorderPixel | CWEventMask;
    // No background: the server never erases the client area; presents paint it.
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.event_mask = kEventMask;
    if (c.visual != DefaultVisual(c.display, c.screen)) {
      c.colormap = x.XCreateColormap(c.display, root, c.visual, AllocNone);
      attributes.colormap = c.colormap;
      mask |= CWColormap;
    }
    c.window = x.XCreateWindow(c.display, root, 0, 0, static_cast<unsigned>(outer.width), static_cast<unsigned>(outer.height), 0, c.depth,
                               InputOutput, c.visual, mask, &attributes);
    c.windowAlive = true;
    c.clientWidth = outer.width;
    c.clientHeight = outer.height;
    SetTitle(titleTexts);
    char className[sizeof kWindowClassName];
    std::memcpy(className, kWindowClassName, sizeof className);
    XClassHint classHint{className, className};
    x.XSetClassHint(c.display, c.window, &classHint);
    x.XSetWMProtocols(c.display, c.window, &c.wmDeleteWindow, 1);
    c.arrowCursor = x.XCreateFontCursor(c.display, XC_left_ptr);
    c.invisibleCursor = MakeInvisibleCursor();
    x.XDefineCursor(c.display, c.window, c.arrowCursor);
    // One for the connection: it serves every window of the same visual.
    if (c.gc == nullptr) c.gc = x.XCreateGC(c.display, c.window, 0, nullptr);
    x.XSync(c.display, False);
  });
  if (!usable || c.protocolErrors != errorsBefore || c.gc == nullptr) {
    ReleaseWindow();
    return nullptr;
  }
  return x11::HandleOf(c.window);
}

void ShowPlatformWindow(VelmoorWindowHandle) noexcept {
  x11::Connection& c = g_connection;
  x11::Guarded([&] {
    c.x->XMapWindow(c.display, c.window);
    // Mapped once this returns (without a window manager; with one, as soon
    // as it lets the window appear).
    c.x->XSync(c.display, False);
  });
}

void DestroyPlatformWindow(VelmoorWindowHandle) noexcept {
  if (g_connection.display != nullptr) ReleaseWindow();
}

void DrainMessages() noexcept {
  x11::Connection& c = g_connection;
  x11::Guarded([&] {
    const x11::Library& x = *c.x;
    // XPending reads what has arrived without waiting; XNextEvent then never
    // blocks. An event's handling may end in a call that finds the
    // connection broken.
    while (!c.lost && x.XPending(c.display) > 0) {
      XEvent event;
      x.XNextEvent(c.display, &event);
      HandleEvent(event);
    }
  });
}

bool ClientSize(VelmoorWindowHandle, int32_t& width, int32_t& height) noexcept {
  const x11::Connection& c = g_connection;
  if (c.window == 0 || !x11::IsUsable(c)) return false;
  width = c.clientWidth;
  height = c.clientHeight;
  return true;
}

void MoveCursorTo(VelmoorWindowHandle, int32_t x, int32_t y) noexcept {
  x11::Connection& c = g_connection;
  if (!c.windowAlive) return;
  x11::Guarded([&] {
    c.x->XWarpPointer(c.display, None, c.window, 0, 0, 0, 0, x, y);
    // The pointer is there when the call returns; its motion event comes later.
    c.x->XSync(c.display, False);
  });
}

void ShowCursorShape(VelmoorWindowHandle, bool hidden) noexcept {
  x11::Connection& c = g_connection;
  if (!c.windowAlive) return;
  x11::Guarded([&] {
    c.x->XDefineCursor(c.display, c.window, hidden ? c.invisibleCursor : c.arrowCursor);
    c.x->XFlush(c.display);
  });
}

bool WindowInheritedFromParent() noexcept { return x11::InheritedFromParent(); }

void ForgetInheritedWindow() noexcept { x11::ForgetConnectionOfParent(); }

}  // namespace window_system
}  // namespace velmoor
