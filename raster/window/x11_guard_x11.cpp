// The rules for X calls on our connection (x11_connection_x11.h): protocol
// errors counted, a broken connection survived, SIGPIPE kept from the process.
//
// Xlib reports a broken connection to the process-wide I/O error handler and
// then, since libX11 1.7, to the display's exit handler, whose default ends
// the process; before 1.7 it always ends the process once the handler
// returns. Ours returns where an exit handler of ours follows, and otherwise
// jumps back to the guard that made the call. After that jump Xlib's state for
// the display is unknown (a lock may be held, a request half written), so the
// display is abandoned: no X call is made on it again, not even XCloseDisplay.
// The handlers are ours only while a guard runs, and pass other connections'
// errors to the host's.
#include <setjmp.h>

#include "raster/window/sigpipe_shield_posix.h"
#include "raster/window/window_events.h"
#include "raster/window/x11_connection_x11.h"

namespace velmoor::x11 {
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);

// One per running guard, innermost first: where a jump out of Xlib lands.
struct GuardFrame {
  sigjmp_buf landing;
  GuardFrame* outer;
};

// Guards nest on the thread that runs the window.
int g_depth = 0;
GuardFrame* g_innermostFrame = nullptr;
ErrorHandler g_hostErrorHandler = nullptr;
IoErrorHandler g_hostIoErrorHandler = nullptr;

void MarkLost(Connection& c) {
  if (c.lost) return;
  c.lost = true;
  // The window went with its connection: the host is asked to close it.
  OnCloseRequested();
}

int HandleProtocolError(Display* display, XErrorEvent* error) {
  if (display != g_connection.display) return g_hostErrorHandler != nullptr ? g_hostErrorHandler(display, error) : 0;
  ++g_connection.protocolErrors;
  return 0;
}

int HandleIoError(Display* display) {
  Connection& c = g_connection;
  if (display == nullptr || display != c.display) return g_hostIoErrorHandler != nullptr ? g_hostIoErrorHandler(display) : 0;
  MarkLost(c);
  // Our exit handler runs next and returns; so does the Xlib call.
  if (c.x->XSetIOErrorExitHandler != nullptr || g_innermostFrame == nullptr) return 0;
  c.abandoned = true;
  siglongjmp(g_innermostFrame->landing, 1);
}

void HandleIoErrorExit(Display* display, void*) {
  if (display == g_connection.display) MarkLost(g_connection);
}

// What the outermost guard sets up and takes down again: our handlers in
// place of the host's, and SIGPIPE kept from the process.
class CallScope {
 public:
  CallScope() noexcept : outermost_(g_depth++ == 0), lostBefore_(g_connection.lost), x_(g_connection.x), shield_(outermost_) {
    if (!outermost_) return;
    // Ours may still be installed (after a fork made while a guard ran): the
    // host's handler is then the one saved before.
    const ErrorHandler error = x_->XSetErrorHandler(&HandleProtocolError);
    if (error != &HandleProtocolError) g_hostErrorHandler = error;
    const IoErrorHandler io = x_->XSetIOErrorHandler(&HandleIoError);
    if (io != &HandleIoError) g_hostIoErrorHandler = io;
  }
  ~CallScope() {
    --g_depth;
    if (!outermost_) return;
    // A SIGPIPE raised while our connection broke came from our writes.
    if (g_connection.lost && !lostBefore_) shield_.Absorb();
    x_->XSetErrorHandler(g_hostErrorHandler);
    x_->XSetIOErrorHandler(g_hostIoErrorHandler);
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  bool outermost_;
  bool lostBefore_;
  const Library* x_;
  SigpipeShield shield_;
};

}  // namespace

bool IsUsable(const Connection& c) noexcept { return c.display != nullptr && !c.lost && !InheritedFromParent(); }

bool RunGuarded(void (*invoke)(void*), void* body) noexcept {
  Connection& c = g_connection;
  if (!IsUsable(c)) return false;
  const CallScope scope;
  GuardFrame frame;
  frame.outer = g_innermostFrame;
  g_innermostFrame = &frame;
  if (sigsetjmp(frame.landing, 0) == 0) invoke(body);
  g_innermostFrame = frame.outer;
  return IsUsable(c);
}

Display* OpenDisplay(const Library& x) noexcept {
  Display* display = nullptr;
  {
    SigpipeShield shield;
    display = x.XOpenDisplay(nullptr);
    // A connection that failed while being set up may have raised it.
    if (display == nullptr) shield.Absorb();
  }
  if (display != nullptr && x.XSetIOErrorExitHandler != nullptr) x.XSetIOErrorExitHandler(display, &HandleIoErrorExit, nullptr);
  return display;
}

void CloseDisplay(Connection& c) noexcept {
  const CallScope scope;
  GuardFrame frame;
  frame.outer = g_innermostFrame;
  g_innermostFrame = &frame;
  if (sigsetjmp(frame.landing, 0) == 0) {
    if (c.gc != nullptr) c.x->XFreeGC(c.display, c.gc);
    c.x->XCloseDisplay(c.display);
  }
  g_innermostFrame = frame.outer;
}

void ForgetGuardsOfParent() noexcept {
  g_depth = 0;
  g_innermostFrame = nullptr;
}

}  // namespace velmoor::x11
