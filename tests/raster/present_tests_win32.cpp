// Presentation on Windows only: a minimised window, WM_PAINT and
// WM_ERASEBKGND, presenting into a memory device context without a window,
// and the drain gate observed on the thread's message queue.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "tests/raster/window_driver.h"
#include "tests/raster/window_test_helpers_win32.h"
#include "tests/support/dib_surface_win32.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

// Read as a coordinate colour this would be column 3087, row 4078, which no image here contains,
// so a surviving sentinel cannot be mistaken for a copied pixel.
constexpr uint32_t kSentinel = 0x00C0FFEEu;

// Raw ticks of the performance counter; a difference means something only against Frequency().
int64_t Counter() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

int64_t Frequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

class Win32PresentTest : public WindowTest {
 protected:
  HWND hwnd() const { return static_cast<HWND>(window_); }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return SendMessageW(hwnd(), message, wParam, lParam); }
  // The size passed on is that of the source surface itself, and the window's device context is
  // held only for the length of the call.
  uint32_t Present(const DibSurface& source, uint32_t* pixels = nullptr, uint32_t background = 0, int32_t clear = 0) {
    WindowDc target(hwnd());
    return VelmoorRaster_Present(target.get(), source.dc(), pixels, source.width(), source.height(), background, clear);
  }
};

TEST_F(Win32PresentTest, AMinimisedWindowGetsTheIdentityLayout) {
  DibSurface image(320, 240);
  ASSERT_TRUE(SetClientSize(hwnd(), 1000, 500));
  ASSERT_EQ(Present(image), VELMOOR_OK);
  // The 320 x 240 image is laid out 666 wide from x 167, so client x 500 maps to (500 - 167) * 320
  // / 666 = 160. This proves a scaled layout is in force before the window is minimised.
  MoveMouse(500, 250);
  ASSERT_EQ(VelmoorRaster_MouseX(), 160);  // through the letterboxed layout
  ShowWindow(hwnd(), SW_MINIMIZE);
  SettleMessages();
  RECT client{};
  GetClientRect(hwnd(), &client);
  ASSERT_EQ(client.right, 0) << "the system kept a client area for the minimised window";
  EXPECT_EQ(Present(image), VELMOOR_OK);
  // Under the earlier layout x 100 would lie in the left bar and y 50 would map to 50 * 240 / 500
  // = 24. Getting 100 and 50 back shows the present replaced that layout although there was no
  // client area to draw in.
  MoveMouse(100, 50);
  EXPECT_EQ(VelmoorRaster_MouseX(), 100);
  EXPECT_EQ(VelmoorRaster_MouseY(), 50);
  ShowWindow(hwnd(), SW_RESTORE);
}

TEST_F(Win32PresentTest, PaintAndEraseLeaveThePresentedImage) {
  DibSurface image(kWidth, kHeight);
  image.Fill(CoordinateColor);
  ASSERT_EQ(Present(image), VELMOOR_OK);
  // TRUE also requests a background erase, and UpdateWindow delivers WM_PAINT directly instead of
  // leaving it in the queue, so both handlers have run before the checks below.
  InvalidateRect(hwnd(), nullptr, TRUE);
  UpdateWindow(hwnd());
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(hwnd(), &update, FALSE)) << "WM_PAINT validates the window";
  {
    // The inner scope ends the use of this device context before the window is read back.
    WindowDc dc(hwnd());
    EXPECT_EQ(Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.get())), 1);
  }
  const std::vector<uint32_t> client = ReadClientArea(hwnd(), kWidth, kHeight);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) ASSERT_EQ(client[static_cast<size_t>(y) * kWidth + x], CoordinateColor(x, y)) << x << ", " << y;
}

// A plain TEST, so no fixture creates a window; the destroy call covers one left by an earlier
// test.
TEST(PresentWithoutWindow, CopiesUnscaledWithNoBorderAndNoDrain) {
  ASSERT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  DibSurface target(400, 300), image(320, 240);
  ASSERT_TRUE(target.ok() && image.ok());
  target.Fill([](int32_t, int32_t) { return kSentinel; });
  image.Fill(CoordinateColor);
  // A message posted to the thread acts as a probe: any drain during the two presents below would
  // take it off the queue.
  ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_APP + 4, 0, 0));
  // Paced mode changes nothing without a window: there is no frequency.
  for (int32_t paced : {0, 1}) {
    VelmoorRaster_SetPresentationMode(paced);
    ASSERT_EQ(VelmoorRaster_Present(target.dc(), image.dc(), nullptr, 320, 240, 0x00FFFFFFu, 0), VELMOOR_OK);
    for (int32_t y = 0; y < 300; ++y)
      for (int32_t x = 0; x < 400; ++x) {
        const uint32_t expected = x < 320 && y < 240 ? CoordinateColor(x, y) : kSentinel;
        ASSERT_EQ(target.At(x, y), expected) << x << ", " << y;
      }
    // Without the refill, the paced pass could succeed on pixels left by the unpaced one. The last
    // check of the test also relies on it.
    target.Fill([](int32_t, int32_t) { return kSentinel; });
  }
  VelmoorRaster_SetPresentationMode(0);
  MSG message;
  EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_APP + 4, WM_APP + 4, PM_REMOVE)) << "presenting without a window drained messages";

  // Without a clear there is no upper bound on the size.
  DibSurface wide(16385, 1);
  ASSERT_TRUE(wide.ok());
  // Each pixel holds its own column, so column 399 of the 400 wide target must read 399, and row 1
  // must keep the sentinel because only one row is copied.
  wide.Fill([](int32_t x, int32_t) { return static_cast<uint32_t>(x); });
  EXPECT_EQ(VelmoorRaster_Present(target.dc(), wide.dc(), nullptr, 16385, 1, 0, 0), VELMOOR_OK);
  EXPECT_EQ(target.At(399, 0), 399u);
  EXPECT_EQ(target.At(0, 1), kSentinel);
}

TEST_F(Win32PresentTest, PacedModeDrainsAtMostOnceAMillisecond) {
  const int64_t drainInterval = Frequency() / 1000;
  DibSurface image(kWidth, kHeight);
  ASSERT_EQ(VelmoorRaster_SetPresentationMode(1), VELMOOR_OK);
  MSG message;
  bool close = false;
  for (int attempt = 0; attempt < 50 && !close; ++attempt) {
    // Lets the previous attempt's drain grow older than the interval, so that attempts do not
    // affect one another.
    Sleep(2);
    const int64_t start = Counter();
    VelmoorRaster_BeginFrame();
    // Posted after BeginFrame, so only a drain inside Present could remove it.
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 3, 0, 0);
    ASSERT_EQ(Present(image), VELMOOR_OK);
    // The time spans both calls, so a true result proves the present fell inside the interval. A
    // slower attempt is not judged, but its message is still removed so that it cannot be counted
    // in the next one.
    close = Counter() - start < drainInterval;
    const bool queued = PeekMessageW(&message, nullptr, WM_APP + 3, WM_APP + 3, PM_REMOVE) != 0;
    if (close) EXPECT_TRUE(queued) << "a present within 1 ms of the frame start drained again";
  }
  if (!close) GTEST_SKIP() << "a frame start and a present never came within 1 ms of each other on this machine";
  Sleep(2);
  PostThreadMessageW(GetCurrentThreadId(), WM_APP + 3, 0, 0);
  ASSERT_EQ(Present(image), VELMOOR_OK);
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_APP + 3, WM_APP + 3, PM_REMOVE)) << "a millisecond later the present drains";
}

}  // namespace
}  // namespace velmoor::test
