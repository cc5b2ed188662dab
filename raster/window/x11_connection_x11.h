// The X11 window system's own state: the display connection and the objects
// made for the window, shared by the window and event code
// (window_system_x11.cpp) and the image copy (present_x11.cpp); the rules for
// making X calls on it (x11_guard_x11.cpp); and its life (x11_connection_x11.cpp).
//
// The connection is opened by the first window and kept for the next one: a
// server whose last client leaves resets itself and refuses new clients while
// it does, so closing the connection with the window would make the next
// creation fail on a server where this process is the only client. It is
// closed when it breaks, and left untouched (never closed, never written to)
// in a child of fork, where it is the parent's.
#pragma once

#include <sys/shm.h>

#include <cstdint>
#include <type_traits>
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
  // The display name the connection was opened for (XDisplayName), so a host
  // that points DISPLAY elsewhere gets a new connection for its next window.
  char displayName[256] = {};
  // The connection broke (the server went away or closed it): no X call is
  // made on it again.
  bool lost = false;
  // Xlib was left by a jump out of its I/O error handler (libX11 before 1.7):
  // its state for the display is unknown, so it is never handed back to Xlib.
  bool abandoned = false;
  // Protocol errors of this connection so far; a request succeeded when the
  // count has not moved by the time its XSync returns.
  uint64_t protocolErrors = 0;
  int screen = 0;
  Visual* visual = nullptr;
  int depth = 0;
  bool useShm = false;
  bool detectableAutoRepeat = false;
  Atom wmProtocols = 0;
  Atom wmDeleteWindow = 0;
  GC gc = nullptr;  // made with the first window

  // The window and its objects; window 0 when there is none.
  Window window = 0;
  bool windowAlive = false;  // false once the server reported it destroyed
  Colormap colormap = 0;     // ours, when the default visual is not the image's
  Cursor arrowCursor = 0;
  Cursor invisibleCursor = 0;
  // Client size as the server last reported it (ConfigureNotify).
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  // Virtual key each keycode went down as, so its release lets go of the
  // same key whatever the modifiers are by then. 0: not down.
  uint8_t keyOfKeycode[256] = {};
  StagingImage staging;
};

// The one connection; display is null when there is none.
extern Connection g_connection;

// ---- Making X calls (x11_guard_x11.cpp) ----

// Runs `body`, which makes X calls on g_connection, under the rules every such
// call needs, and tells whether the connection is still usable afterwards;
// a connection that is absent, broken or inherited from the parent of a fork
// runs nothing. While the body runs:
// - protocol errors of the connection are counted (protocolErrors) instead of
//   ending the process (Xlib's default); other connections' errors go to the
//   handler the host installed;
// - a connection that breaks is marked lost and the window's close requested,
//   instead of Xlib ending the process; with libX11 older than 1.7, which
//   cannot return from a broken connection, the rest of the body is skipped
//   by a jump out of Xlib. So the body keeps no object with a destructor
//   alive across an X call, and checks `lost` before going on after a call
//   that can end in a nested Guarded;
// - SIGPIPE from our writes to a closed connection is kept from the process,
//   without changing the host's signal dispositions.
bool RunGuarded(void (*invoke)(void*), void* body) noexcept;
template <typename Body>
bool Guarded(Body&& body) noexcept {
  return RunGuarded([](void* p) { (*static_cast<std::remove_reference_t<Body>*>(p))(); }, &body);
}

// True when X calls may be made on the connection.
bool IsUsable(const Connection& c) noexcept;

// XOpenDisplay with SIGPIPE kept away, and the connection's exit handler set
// (libX11 1.7 and later); null when no display can be opened.
Display* OpenDisplay(const Library& x) noexcept;
// Frees the GC and closes the display, under the same rules as Guarded, also
// on a lost connection.
void CloseDisplay(Connection& c) noexcept;
// In a child of fork: forgets guards that were running in the parent.
void ForgetGuardsOfParent() noexcept;

// ---- The connection's life (x11_connection_x11.cpp) ----

// Makes g_connection a usable connection to the display the host names now:
// the one kept from an earlier window if it still answers, else a new one.
// False when no display can be opened; then there is no connection.
bool EnsureConnection() noexcept;
// Gives the connection back: closed, or only forgotten where Xlib must not
// touch it again.
void CloseConnection() noexcept;
// True in a child of fork until ForgetConnectionOfParent: the connection (and
// the window) are the parent's.
bool InheritedFromParent() noexcept;
// Forgets the parent's connection without a single request on it (a request,
// or XCloseDisplay's shutdown of the socket, would break the parent's).
void ForgetConnectionOfParent() noexcept;

// ---- Helpers ----

// The window as the handle the host sees, and back.
inline void* HandleOf(Window window) { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }
inline Window WindowOf(const void* handle) { return static_cast<Window>(reinterpret_cast<uintptr_t>(handle)); }

// Frees the shared segment (before the display closes), or everything the
// staging image holds.
void ReleaseSharedImage(Connection& c) noexcept;
void ReleaseStagingImage(Connection& c) noexcept;

}  // namespace velmoor::x11
