// The X11 window system's own state: the display connection of the one
// window and the objects made for it, shared by the window and event code
// (window_system_x11.cpp) and the image copy (present_x11.cpp). Opened by
// PrepareWindow, closed with the window.
#pragma once

#include <sys/shm.h>

#include <cstdint>
#include <vector>

#include "raster/window/x11_library_x11.h"

namespace velmoor::x11 {

// The image the copy fills, in shared memory when the server offers MIT-SHM,
// otherwise in a buffer of ours sent with XPutImage. Grown, never shrunk,
// while the window lives, so steady frames allocate nothing.
struct StagingImage {
  XShmSegmentInfo segment{};      // shmid -1 and no address: no segment
  XImage* sharedImage = nullptr;  // XShmCreateImage's header of the segment
  size_t sharedCapacity = 0;      // bytes of the segment
  XImage plainImage{};            // header of `plainPixels` for XPutImage
  std::vector<uint32_t> plainPixels;
  // Source maps of the last scaled copy.
  std::vector<int32_t> columnMap;
  std::vector<int32_t> rowMap;
  int32_t mapSourceWidth = 0, mapSourceHeight = 0, mapDestWidth = 0, mapDestHeight = 0;
  int32_t wholeColumnFactor = 0;
};

struct Connection {
  const Library* x = nullptr;
  Display* display = nullptr;
  int screen = 0;
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;  // ours, when the default visual is not the image's
  Window window = 0;
  bool windowAlive = false;  // false once the server reported it destroyed
  GC gc = nullptr;
  Cursor arrowCursor = 0;
  Cursor invisibleCursor = 0;
  Atom wmProtocols = 0;
  Atom wmDeleteWindow = 0;
  bool detectableAutoRepeat = false;
  // Client size as the server last reported it (ConfigureNotify).
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  // Virtual key each keycode went down as, so its release lets go of the
  // same key whatever the modifiers are by then. 0: not down.
  uint8_t keyOfKeycode[256] = {};
  bool useShm = false;
  StagingImage staging;
};

// The one connection; display is null when there is no window.
extern Connection g_connection;

// Installed while the window system makes X calls: errors of our connection
// are counted instead of ending the process (Xlib's default), errors of any
// other connection the host has go to the handler it installed.
class ErrorTrap {
 public:
  ErrorTrap() noexcept;
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // Errors of our connection since the trap was set (after an XSync, all of
  // the requests made so far).
  int errors() const noexcept { return errors_; }

 private:
  static int Handle(Display* display, XErrorEvent* error);
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
  ErrorTrap* outer_ = nullptr;
  int errors_ = 0;
};

// The window as the handle the host sees, and back.
inline void* HandleOf(Window window) { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }
inline Window WindowOf(const void* handle) { return static_cast<Window>(reinterpret_cast<uintptr_t>(handle)); }

// Frees the shared segment (before the display closes), or everything the
// staging image holds.
void ReleaseSharedImage(Connection& c) noexcept;
void ReleaseStagingImage(Connection& c) noexcept;

}  // namespace velmoor::x11
