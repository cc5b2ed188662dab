// The Xlib and MIT-SHM functions the X11 window system calls, loaded with
// dlopen on the first window creation and kept for the life of the process.
// The library never links X11, so it loads and draws on machines that have
// no X11 libraries at all; there VelmoorRaster_CreateWindow returns null.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace velmoor::x11 {

// Every function of libX11.so.6 the window system uses, one a line (the
// formatter does not settle on a list this long).
// clang-format off
#define VELMOOR_XLIB_FUNCTIONS(X) \
  X(XChangeProperty) \
  X(XCloseDisplay) \
  X(XCreateBitmapFromData) \
  X(XCreateColormap) \
  X(XCreateFontCursor) \
  X(XCreateGC) \
  X(XCreatePixmapCursor) \
  X(XCreateWindow) \
  X(XDefineCursor) \
  X(XDestroyWindow) \
  X(XDisplayName) \
  X(XFillRectangles) \
  X(XFlush) \
  X(XFreeColormap) \
  X(XFreeCursor) \
  X(XFreeGC) \
  X(XFreePixmap) \
  X(XInitImage) \
  X(XInternAtom) \
  X(XLookupKeysym) \
  X(XLookupString) \
  X(XMapWindow) \
  X(XMatchVisualInfo) \
  X(XNextEvent) \
  X(XOpenDisplay) \
  X(XPeekEvent) \
  X(XPending) \
  X(XPutImage) \
  X(XSetClassHint) \
  X(XSetErrorHandler) \
  X(XSetIOErrorHandler) \
  X(XSetForeground) \
  X(XSetWMProtocols) \
  X(XStoreName) \
  X(XSync) \
  X(XWarpPointer) \
  X(XEventsQueued) \
  X(XkbSetDetectableAutoRepeat)
// clang-format on

// The MIT-SHM functions of libXext.so.6; without them images go by XPutImage.
#define VELMOOR_XSHM_FUNCTIONS(X) X(XShmAttach) X(XShmCreateImage) X(XShmDetach) X(XShmPutImage) X(XShmQueryExtension)

#define VELMOOR_X11_POINTER(name) decltype(&::name) name = nullptr;

struct Library {
  VELMOOR_XLIB_FUNCTIONS(VELMOOR_X11_POINTER)
  VELMOOR_XSHM_FUNCTIONS(VELMOOR_X11_POINTER)
  bool hasShm = false;  // every MIT-SHM function was found
  // libX11 1.7 and later: what runs after the I/O error handler in place of
  // exit(). Null before 1.7.
  void (*XSetIOErrorExitHandler)(Display*, void (*)(Display*, void*), void*) = nullptr;
};

#undef VELMOOR_X11_POINTER

// The loaded functions, or null when libX11 (or one of its functions) is
// missing. Loads once per process; later calls return the same answer.
const Library* LoadFunctions() noexcept;

}  // namespace velmoor::x11
