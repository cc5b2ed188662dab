// The life of the display connection (x11_connection_x11.h): opened by the
// first window, kept for the next, closed when it breaks, and only forgotten
// in a child of fork.
#include "raster/window/x11_connection_x11.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace velmoor::x11 {

Connection g_connection;

namespace {

// Set in the child by fork; the connection then is the parent's.
std::atomic<bool> g_inheritedFromParent{false};

void MarkChildOfFork() { g_inheritedFromParent.store(true, std::memory_order_relaxed); }

// Displays Xlib must not be asked to free (abandoned after a jump out of
// Xlib, or the parent's after fork), kept reachable on purpose with their GC.
// Only the latest few are kept.
struct RetiredDisplay {
  Display* display;
  GC gc;
};
RetiredDisplay g_retired[8];
unsigned g_retiredCount = 0;

void Retire(const Connection& c) { g_retired[g_retiredCount++ % (sizeof g_retired / sizeof g_retired[0])] = {c.display, c.gc}; }

// The image format the copy writes: 32-bit pixels 0x00RRGGBB.
bool IsImageVisual(const Visual* visual) {
  return visual->red_mask == 0xFF0000 && visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
}

bool ChooseVisual(Connection& c) {
  Visual* standard = DefaultVisual(c.display, c.screen);
  if (DefaultDepth(c.display, c.screen) == 24 && standard->c_class == TrueColor && IsImageVisual(standard)) {
    c.visual = standard;
    c.depth = 24;
    return true;
  }
  XVisualInfo info{};
  if (!c.x->XMatchVisualInfo(c.display, c.screen, 24, TrueColor, &info) || !IsImageVisual(info.visual)) return false;
  c.visual = info.visual;
  c.depth = 24;
  return true;
}

// True when the kept connection is to the display the host names now and
// the server still answers. Events left on it belong to no window and go.
bool KeptConnectionServes(Connection& c) {
  if (std::strncmp(c.x->XDisplayName(nullptr), c.displayName, sizeof c.displayName) != 0) return false;
  return Guarded([&] { c.x->XSync(c.display, True); });
}

bool OpenConnection(Connection& c) {
  const Library& x = *c.x;
  const char* name = x.XDisplayName(nullptr);
  // A name too long to keep is never found again: its connection is not
  // reused.
  if (std::strlen(name) < sizeof c.displayName) std::strcpy(c.displayName, name);
  c.display = OpenDisplay(x);
  if (c.display == nullptr) {
    CloseConnection();
    return false;
  }
  c.screen = DefaultScreen(c.display);
  if (!ChooseVisual(c)) {
    CloseConnection();
    return false;
  }
  const bool usable = Guarded([&] {
    c.wmProtocols = x.XInternAtom(c.display, "WM_PROTOCOLS", False);
    c.wmDeleteWindow = x.XInternAtom(c.display, "WM_DELETE_WINDOW", False);
    Bool supported = False;
    x.XkbSetDetectableAutoRepeat(c.display, True, &supported);
    c.detectableAutoRepeat = supported != False;
    c.useShm = x.hasShm && x.XShmQueryExtension(c.display);
  });
  if (!usable) CloseConnection();
  return usable;
}

}  // namespace

bool InheritedFromParent() noexcept { return g_inheritedFromParent.load(std::memory_order_relaxed); }

bool EnsureConnection() noexcept {
  Connection& c = g_connection;
  // A child made by fork from now on knows that the connection is not its own.
  static const bool watchingForks = pthread_atfork(nullptr, nullptr, &MarkChildOfFork) == 0;
  static_cast<void>(watchingForks);
  if (c.display != nullptr && !KeptConnectionServes(c)) CloseConnection();
  return c.display != nullptr || OpenConnection(c);
}

void CloseConnection() noexcept {
  Connection& c = g_connection;
  if (InheritedFromParent()) {
    ForgetConnectionOfParent();
    return;
  }
  if (c.display != nullptr) {
    ReleaseStagingImage(c);
    if (c.abandoned) {
      // Xlib cannot be asked to close it: the socket is closed, the rest left.
      close(ConnectionNumber(c.display));
      Retire(c);
    } else {
      CloseDisplay(c);
    }
  }
  const Library* x = c.x;
  c = Connection{};
  c.x = x;
}

void ForgetConnectionOfParent() noexcept {
  Connection& c = g_connection;
  if (c.display != nullptr) {
    // This process's copy of the socket, which the parent keeps open. The
    // display's memory is left: freeing it is XCloseDisplay's work. The
    // staging image's header and segment are this process's own.
    close(ConnectionNumber(c.display));
    Retire(c);
    StagingImage& s = c.staging;
    if (s.sharedImage != nullptr) {
      XDestroyImage(s.sharedImage);
      shmdt(s.segment.shmaddr);
    }
  }
  ForgetGuardsOfParent();
  const Library* x = c.x;
  c = Connection{};
  c.x = x;
  g_inheritedFromParent.store(false, std::memory_order_relaxed);
}

}  // namespace velmoor::x11
