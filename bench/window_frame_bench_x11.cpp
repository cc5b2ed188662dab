// The frame loop on X11 (run it under tests/support/xvfb-run.sh): frame
// start plus a present of 640 x 360 scaled into a 1280 x 720 window (and of a
// 1280 x 720 image unscaled), against the plain reference of the same server,
// XShmPutImage of an image already 1280 x 720 followed by XSync. Both are
// timed alternately in the same run, best of five rounds each, and reported
// as the counters
//   vs_shm_put      reference time / our time (goal >= 0.9)
//   *_client_us     CPU time of the calling thread per frame or put
//   *_server_us     CPU time of the X server per frame or put (its process,
//                   from the socket's peer; clock-tick resolution, averaged)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <benchmark/benchmark.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "velmoor/raster.h"

namespace {

constexpr int kWindowWidth = 1280, kWindowHeight = 720;
constexpr int kImageWidth = 640, kImageHeight = 360;

pid_t ServerPid(Display* display);

// An X window of our own and a shared 1280 x 720 image for the reference.
class ShmReference {
 public:
  ShmReference() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr || !XShmQueryExtension(display_)) return;
    const int screen = DefaultScreen(display_);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, kWindowWidth, kWindowHeight, 0, 0, 0);
    XMapWindow(display_, window_);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    image_ = XShmCreateImage(display_, DefaultVisual(display_, screen), 24, ZPixmap, nullptr, &segment_, kWindowWidth, kWindowHeight);
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * kWindowHeight, IPC_CREAT | 0600);
    segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    segment_.readOnly = False;
    XShmAttach(display_, &segment_);
    XSync(display_, False);
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    auto* pixels = reinterpret_cast<uint32_t*>(image_->data);
    for (int i = 0; i < kWindowWidth * kWindowHeight; ++i) pixels[i] = static_cast<uint32_t>(i) * 2654435761u & 0xFFFFFFu;
    ok_ = true;
  }
  ~ShmReference() {
    if (!ok_) return;
    XShmDetach(display_, &segment_);
    XSync(display_, False);
    XDestroyImage(image_);
    shmdt(segment_.shmaddr);
    XCloseDisplay(display_);
  }
  bool ok() const { return ok_; }
  pid_t serverPid() const { return ServerPid(display_); }
  // The reference window is shown only while it is timed: it would cover
  // ours, and the server would clip our copy away.
  void Show(bool shown) {
    if (shown) {
      XMapRaised(display_, window_);
    } else {
      XUnmapWindow(display_, window_);
    }
    XSync(display_, False);
  }
  void Put() {
    XShmPutImage(display_, window_, gc_, image_, 0, 0, 0, 0, kWindowWidth, kWindowHeight, False);
    XSync(display_, False);
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
  GC gc_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool ok_ = false;
};

// The X server's process, through the reference connection's socket.
pid_t ServerPid(Display* display) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(ConnectionNumber(display), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return 0;
  return peer.pid;
}

// CPU seconds the process has used (user and system), from /proc; 0 where
// it cannot be read.
double ProcessCpuSeconds(pid_t pid) {
  if (pid <= 0) return 0;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) user = std::stoull(field);
    if (index == 15) {
      system = std::stoull(field);
      break;
    }
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Per call: wall time, this thread's CPU time and the X server's CPU time.
struct CallCost {
  double wall = 1e9;
  double client = 0;
  double server = 0;
};

template <typename Fn>
CallCost CostPerCall(Fn& fn, pid_t server) {
  using Clock = std::chrono::steady_clock;
  fn();
  for (size_t calls = 1;; calls *= 2) {
    const double serverStart = ProcessCpuSeconds(server);
    const double clientStart = ThreadCpuSeconds();
    const auto start = Clock::now();
    for (size_t i = 0; i < calls; ++i) fn();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Long enough for the server's CPU time, counted in clock ticks.
    if (seconds > 0.25) {
      const auto n = static_cast<double>(calls);
      return {seconds / n, (ThreadCpuSeconds() - clientStart) / n, (ProcessCpuSeconds(server) - serverStart) / n};
    }
  }
}

// The lower wall time, with the CPU times of that round.
CallCost Best(const CallCost& a, const CallCost& b) { return b.wall < a.wall ? b : a; }

// Our frame loop against the reference, alternately in the same run. Besides
// the wall times, the CPU time of this thread (the client: scaling, the
// library's calls) and of the server per frame tell where the time goes.
void RunAgainstReference(benchmark::State& state, int32_t imageWidth, int32_t imageHeight) {
  const VelmoorWindowHandle window = VelmoorRaster_CreateWindow(kWindowWidth, kWindowHeight, nullptr);
  ShmReference reference;
  if (window == nullptr || !reference.ok()) {
    state.SkipWithError("no display with MIT-SHM (run under tests/support/xvfb-run.sh)");
    VelmoorRaster_DestroyWindow();
    return;
  }
  const pid_t server = reference.serverPid();
  std::vector<uint32_t> image(static_cast<size_t>(imageWidth) * static_cast<size_t>(imageHeight));
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint32_t>(i) * 2246822519u & 0xFFFFFFu;
  auto frame = [&] {
    VelmoorRaster_BeginFrame();
    VelmoorRaster_Present(window, image.data(), nullptr, imageWidth, imageHeight, 0x00202020u, 0);
  };
  auto put = [&] { reference.Put(); };
  reference.Show(false);
  for (auto _ : state) frame();
  CallCost ours, plain;
  for (int round = 0; round < 5; ++round) {
    reference.Show(false);
    ours = Best(ours, CostPerCall(frame, server));
    reference.Show(true);
    plain = Best(plain, CostPerCall(put, server));
  }
  state.counters["frames_per_s"] = 1.0 / ours.wall;
  state.counters["shm_puts_per_s"] = 1.0 / plain.wall;
  state.counters["vs_shm_put"] = plain.wall / ours.wall;
  state.counters["ours_client_us"] = ours.client * 1e6;
  state.counters["ours_server_us"] = ours.server * 1e6;
  state.counters["put_client_us"] = plain.client * 1e6;
  state.counters["put_server_us"] = plain.server * 1e6;
  VelmoorRaster_DestroyWindow();
}

void BM_FrameStartAndScaledPresent(benchmark::State& state) { RunAgainstReference(state, kImageWidth, kImageHeight); }
BENCHMARK(BM_FrameStartAndScaledPresent)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

// The same frame unscaled: an image already 1280 x 720, so the client only
// copies it into the staging image.
void BM_FrameStartAndUnscaledPresent(benchmark::State& state) { RunAgainstReference(state, kWindowWidth, kWindowHeight); }
BENCHMARK(BM_FrameStartAndUnscaledPresent)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

}  // namespace

BENCHMARK_MAIN();
