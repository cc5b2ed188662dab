// The frame loop on X11 (run it under tests/support/xvfb-run.sh): frame
// start plus a present of 640 x 360 scaled into a 1280 x 720 window, against
// the plain reference of the same server, XShmPutImage of an image already
// 1280 x 720 followed by XSync. Both are timed alternately in the same run,
// best of five rounds each, and reported as the counter
//   vs_shm_put  reference time / our time (goal >= 0.9)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <benchmark/benchmark.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "velmoor/raster.h"

namespace {

constexpr int kWindowWidth = 1280, kWindowHeight = 720;
constexpr int kImageWidth = 640, kImageHeight = 360;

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

template <typename Fn>
double SecondsPerCall(Fn& fn) {
  using Clock = std::chrono::steady_clock;
  fn();
  for (size_t calls = 1;; calls *= 2) {
    const auto start = Clock::now();
    for (size_t i = 0; i < calls; ++i) fn();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (seconds > 0.05) return seconds / static_cast<double>(calls);
  }
}

void BM_FrameStartAndScaledPresent(benchmark::State& state) {
  const VelmoorWindowHandle window = VelmoorRaster_CreateWindow(kWindowWidth, kWindowHeight, nullptr);
  ShmReference reference;
  if (window == nullptr || !reference.ok()) {
    state.SkipWithError("no display with MIT-SHM (run under tests/support/xvfb-run.sh)");
    VelmoorRaster_DestroyWindow();
    return;
  }
  std::vector<uint32_t> image(static_cast<size_t>(kImageWidth) * kImageHeight);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint32_t>(i) * 2246822519u & 0xFFFFFFu;
  auto frame = [&] {
    VelmoorRaster_BeginFrame();
    VelmoorRaster_Present(window, image.data(), nullptr, kImageWidth, kImageHeight, 0x00202020u, 0);
  };
  auto put = [&] { reference.Put(); };
  reference.Show(false);
  for (auto _ : state) frame();
  double ours = 1e9, plain = 1e9;
  for (int round = 0; round < 5; ++round) {
    reference.Show(false);
    ours = std::min(ours, SecondsPerCall(frame));
    reference.Show(true);
    plain = std::min(plain, SecondsPerCall(put));
  }
  state.counters["frames_per_s"] = 1.0 / ours;
  state.counters["shm_puts_per_s"] = 1.0 / plain;
  state.counters["vs_shm_put"] = plain / ours;
  VelmoorRaster_DestroyWindow();
}
BENCHMARK(BM_FrameStartAndScaledPresent)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

}  // namespace

BENCHMARK_MAIN();
