// The X server going away under a running frame loop, or closing the
// window's connection (what `xdotool windowkill` does): the process lives on
// (no SIGPIPE, no exit from Xlib), the window asks to be closed, the calls
// that follow are harmless, and a window opens again afterwards. Also the
// connection's life across windows: kept, so a server whose only client we
// are never resets between two windows, and opened again for a new DISPLAY.
// Each test starts Xvfb servers of its own, since it kills them.
// GoogleTest first: Xlib defines macros (None, Bool) that its templates use as names.
#include <gtest/gtest.h>
// clang-format off
// clang-format on
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

// An Xvfb of the test's own on a free display (from -displayfd), killed by
// its PID.
class PrivateServer {
 public:
  explicit PrivateServer(std::vector<std::string> options = {}) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return;
    std::vector<std::string> words = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      // Also ended with the test, should the loss end the test's process.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      dup2(ready[1], 3);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(ready[1]);
    std::string number;
    pollfd fd{ready[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && poll(&fd, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~PrivateServer() { Kill(); }
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

  bool ok() const { return !display_.empty(); }
  const std::string& display() const { return display_; }
  // The next window opens here.
  void Name() const { setenv("DISPLAY", display_.c_str(), 1); }
  void Kill() {
    const pid_t pid = pid_.exchange(-1);
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }

 private:
  std::atomic<pid_t> pid_{-1};
  std::string display_;
};

#define START_SERVER(server, ...)                                                     \
  PrivateServer server{__VA_ARGS__};                                                  \
  if (!server.ok()) GTEST_SKIP() << "Xvfb cannot be started here (is it installed?)"; \
  server.Name()

bool SigpipeDisposition(struct sigaction& action) { return sigaction(SIGPIPE, nullptr, &action) == 0; }

bool SigpipeBlocked() {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, SIGPIPE) == 1;
}

bool SigpipePending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

// Frames until the window asks to be closed (at most maxFrames), `during`
// called before each.
template <typename Fn>
int FramesUntilClose(VelmoorWindowHandle window, std::vector<uint32_t>& image, int32_t width, int32_t height, int maxFrames, Fn during) {
  int frames = 0;
  for (; frames < maxFrames && VelmoorRaster_WindowShouldClose() == 0; ++frames) {
    during(frames);
    VelmoorRaster_BeginFrame();
    VelmoorRaster_Present(window, image.data(), nullptr, width, height, 0x00202020u, 0);
  }
  return frames;
}

// After the loss: the window asks to be closed, its calls are harmless and
// act as with no window, the host's signal state is what it was, and the
// window can be destroyed.
void ExpectTheLossHandled(VelmoorWindowHandle window, const struct sigaction& before) {
  EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 1u);
  struct sigaction after {};
  ASSERT_TRUE(SigpipeDisposition(after));
  EXPECT_EQ(after.sa_handler, before.sa_handler) << "the host's SIGPIPE disposition is unchanged";
  EXPECT_FALSE(SigpipeBlocked()) << "SIGPIPE is not left blocked";
  EXPECT_FALSE(SigpipePending()) << "no SIGPIPE of ours is left pending";
  std::vector<uint32_t> image(64 * 48, 0x00123456u), next(64 * 48);
  EXPECT_EQ(VelmoorRaster_Present(window, image.data(), next.data(), 64, 48, 0x00654321u, 1), VELMOOR_INVALID_ARGUMENT);
  EXPECT_EQ(next[0], 0x00654321u) << "the clear still happens";
  EXPECT_EQ(VelmoorRaster_BeginFrame(), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_PumpMessages(), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_SetCursorLocked(1), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_SetCursorHidden(1), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_SetPresentationMode(1), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_BeginFrame(), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_Present(window, image.data(), nullptr, 64, 48, 0, 0), VELMOOR_INVALID_ARGUMENT);
  EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 1u);
  EXPECT_EQ(VelmoorRaster_CreateWindow(64, 48, nullptr), nullptr) << "the window is still the host's to destroy";
  EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 0u);
  EXPECT_FALSE(SigpipePending());
}

// A window on the display named now, that presents.
void ExpectAWindowOpens(const char* where) {
  const VelmoorWindowHandle window = VelmoorRaster_CreateWindow(64, 48, nullptr);
  ASSERT_NE(window, nullptr) << where;
  std::vector<uint32_t> image(64 * 48, 0x00ABCDEFu);
  EXPECT_EQ(VelmoorRaster_Present(window, image.data(), nullptr, 64, 48, 0, 0), VELMOOR_OK) << where;
  EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 0u) << where;
  EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
}

TEST(X11ServerLoss, AServerKilledBetweenFramesClosesTheWindowAndTheHostLivesOn) {
  START_SERVER(first);
  struct sigaction before {};
  ASSERT_TRUE(SigpipeDisposition(before));
  const VelmoorWindowHandle window = VelmoorRaster_CreateWindow(320, 240, nullptr);
  ASSERT_NE(window, nullptr);
  std::vector<uint32_t> image(320 * 240, 0x00336699u);
  const int frames = FramesUntilClose(window, image, 320, 240, 100, [&](int frame) {
    if (frame == 3) first.Kill();
  });
  EXPECT_LT(frames, 100) << "the loss was noticed";
  ExpectTheLossHandled(window, before);
  START_SERVER(second);
  ExpectAWindowOpens("on a new server");
}

// Large images without shared memory keep writes in flight, so the server
// also dies in the middle of one (the write then raises SIGPIPE).
TEST(X11ServerLoss, AServerKilledDuringLargeCopiesClosesTheWindowAndTheHostLivesOn) {
  struct sigaction before {};
  ASSERT_TRUE(SigpipeDisposition(before));
  std::vector<uint32_t> image(1280 * 720, 0x00336699u);
  for (const int delayMs : {5, 20, 45}) {
    SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
    START_SERVER(server, {"-extension", "MIT-SHM"});
    const VelmoorWindowHandle window = VelmoorRaster_CreateWindow(1280, 720, nullptr);
    ASSERT_NE(window, nullptr);
    std::thread killer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      server.Kill();
    });
    const int frames = FramesUntilClose(window, image, 1280, 720, 100000, [](int) {});
    killer.join();
    EXPECT_LT(frames, 100000) << "the loss was noticed";
    ExpectTheLossHandled(window, before);
  }
}

// What `xdotool windowkill` does: another client has the server close the
// window's connection. The server lives, and the next window opens on it.
TEST(X11ServerLoss, AConnectionClosedByTheServerClosesTheWindowAndTheHostLivesOn) {
  START_SERVER(server);
  struct sigaction before {};
  ASSERT_TRUE(SigpipeDisposition(before));
  const VelmoorWindowHandle window = VelmoorRaster_CreateWindow(320, 240, nullptr);
  ASSERT_NE(window, nullptr);
  Display* other = XOpenDisplay(server.display().c_str());
  ASSERT_NE(other, nullptr);
  std::vector<uint32_t> image(320 * 240, 0x00336699u);
  const int frames = FramesUntilClose(window, image, 320, 240, 100, [&](int frame) {
    if (frame != 3) return;
    XKillClient(other, static_cast<XID>(reinterpret_cast<uintptr_t>(window)));
    XSync(other, False);
  });
  EXPECT_LT(frames, 100) << "the loss was noticed";
  ExpectTheLossHandled(window, before);
  // Kept open until the next window is up: a server whose last client
  // leaves resets, and refuses connections meanwhile.
  ExpectAWindowOpens("on the same server");
  XCloseDisplay(other);
}

// Xvfb -terminate ends the server once its last client has gone: a second
// window on it opens only if the first one's connection stayed.
TEST(X11Connection, ASecondWindowNeedsNoNewConnection) {
  START_SERVER(server, {"-terminate"});
  ExpectAWindowOpens("first window");
  // Time for a server left without clients to end.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ExpectAWindowOpens("second window");
}

TEST(X11Connection, TheNextWindowOpensOnTheDisplayTheHostNamesNow) {
  // A window on the wrong server fails the check below instead of ending
  // the test.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  START_SERVER(first);
  START_SERVER(second);
  for (const PrivateServer* server : {&first, &second, &first}) {
    SCOPED_TRACE(server->display());
    server->Name();
    const VelmoorWindowHandle window = VelmoorRaster_CreateWindow(64, 48, nullptr);
    ASSERT_NE(window, nullptr);
    Display* d = XOpenDisplay(server->display().c_str());
    ASSERT_NE(d, nullptr);
    XWindowAttributes attributes{};
    EXPECT_NE(XGetWindowAttributes(d, static_cast<Window>(reinterpret_cast<uintptr_t>(window)), &attributes), 0) << "the window is there";
    EXPECT_EQ(attributes.width, 64);
    XCloseDisplay(d);
    EXPECT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  }
}

}  // namespace
}  // namespace velmoor::test
