// Presentation into the real window: the letterboxed layout, the unscaled and
// the stretched copy, the bars, the clear, the pacing gates and presenting
// without a window. The image is read back from the window's device context.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/raster/window_test_helpers_win32.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

constexpr uint32_t kSentinel = 0x00C0FFEEu;

struct Rect {
  int32_t x, y, width, height;
  bool Contains(int32_t px, int32_t py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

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

// Bars of `background` outside `dest`, the image inside it. A copy at scale 1
// is exact; a stretched one takes, for each pixel, a source pixel at most one
// away from the span the pixel covers, in order along rows and columns.
void ExpectPresented(const std::vector<uint32_t>& client, int32_t clientWidth, int32_t clientHeight, int32_t imageWidth,
                     int32_t imageHeight, Rect dest, uint32_t background) {
  const bool unscaled = dest.width == imageWidth && dest.height == imageHeight;
  int failures = 0;
  for (int32_t y = 0; y < clientHeight && failures < 5; ++y) {
    int32_t previousColumn = -1;
    for (int32_t x = 0; x < clientWidth && failures < 5; ++x) {
      const uint32_t p = client[static_cast<size_t>(y) * clientWidth + x];
      if (!dest.Contains(x, y)) {
        if (p != background) {
          ADD_FAILURE() << "bar pixel (" << x << ", " << y << ") is " << std::hex << p;
          ++failures;
        }
        continue;
      }
      const int32_t column = static_cast<int32_t>(p >> 12), row = static_cast<int32_t>(p & 0xFFFu);
      const int32_t dx = x - dest.x, dy = y - dest.y;
      bool ok;
      if (unscaled) {
        ok = column == dx && row == dy;
      } else {
        const auto nearSpan = [](int32_t source, int32_t d, int32_t imageExtent, int32_t destExtent) {
          const int64_t lo = int64_t{d} * imageExtent / destExtent - 1;
          const int64_t hi = (int64_t{d} + 1) * imageExtent / destExtent + 1;
          return source >= lo && source <= hi && source < imageExtent;
        };
        ok = nearSpan(column, dx, imageWidth, dest.width) && nearSpan(row, dy, imageHeight, dest.height) && column >= previousColumn;
      }
      previousColumn = column;
      if (!ok) {
        ADD_FAILURE() << "image pixel (" << x << ", " << y << ") shows source (" << column << ", " << row << ")";
        ++failures;
      }
    }
  }
}

class PresentTest : public WindowTest {
 protected:
  uint32_t Present(const DibSurface& source, uint32_t* pixels = nullptr, uint32_t background = 0, int32_t clear = 0) {
    WindowDc target(window_);
    return VelmoorRaster_Present(target.get(), source.dc(), pixels, source.width(), source.height(), background, clear);
  }
  static void Paint(DibSurface& surface, uint32_t color) {
    surface.Fill([color](int32_t, int32_t) { return color; });
  }
  static void PaintCoordinates(DibSurface& surface) { surface.Fill(CoordinateColor); }
};

TEST_F(PresentTest, LetterboxesTheImageInTheClientArea) {
  struct Case {
    int32_t clientWidth, clientHeight, imageWidth, imageHeight;
    Rect dest;
  };
  const Case cases[] = {
      {320, 240, 320, 240, {0, 0, 320, 240}},    // same size: the unscaled copy
      {1000, 500, 320, 240, {167, 0, 666, 500}},  // enlarged, bars left and right
      {320, 200, 640, 480, {27, 0, 266, 200}},    // shrunk
      {801, 600, 320, 240, {0, 0, 800, 600}},     // the spare column at the right is a bar
      {320, 300, 320, 240, {0, 30, 320, 240}},    // bars above and below, at scale 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.imageWidth << "x" << c.imageHeight << " in " << c.clientWidth << "x" << c.clientHeight);
    ASSERT_TRUE(SetClientSize(window_, c.clientWidth, c.clientHeight));
    DibSurface image(c.imageWidth, c.imageHeight);
    ASSERT_TRUE(image.ok());
    PaintCoordinates(image);
    ASSERT_EQ(Present(image, nullptr, 0xFF00A0FFu), VELMOOR_OK);
    // The top byte of the background is ignored.
    ExpectPresented(ReadClientArea(window_, c.clientWidth, c.clientHeight), c.clientWidth, c.clientHeight, c.imageWidth, c.imageHeight,
                    c.dest, 0x0000A0FFu);

    // The cursor maps through the same rectangle onto the surface.
    const Rect& d = c.dest;
    const auto lastOf = [](int32_t destExtent, int32_t imageExtent) {
      return static_cast<int32_t>(int64_t{destExtent - 1} * imageExtent / destExtent);
    };
    const int32_t probes[][4] = {{d.x, d.y, 0, 0},
                                 {d.x + d.width - 1, d.y + d.height - 1, lastOf(d.width, c.imageWidth), lastOf(d.height, c.imageHeight)},
                                 {d.x - 1, d.y - 1, 0, 0},
                                 {c.clientWidth + 50, c.clientHeight + 50, c.imageWidth - 1, c.imageHeight - 1}};
    for (const auto& probe : probes) {
      MoveMouse(probe[0], probe[1]);
      EXPECT_EQ(VelmoorRaster_MouseX(), probe[2]) << "client x " << probe[0];
      EXPECT_EQ(VelmoorRaster_MouseY(), probe[3]) << "client y " << probe[1];
    }
  }
}

TEST_F(PresentTest, AMinimisedWindowGetsTheIdentityLayout) {
  DibSurface image(320, 240);
  ASSERT_TRUE(SetClientSize(window_, 1000, 500));
  ASSERT_EQ(Present(image), VELMOOR_OK);
  MoveMouse(500, 250);
  ASSERT_EQ(VelmoorRaster_MouseX(), 160);  // through the letterboxed layout
  ShowWindow(window_, SW_MINIMIZE);
  SettleMessages();
  RECT client{};
  GetClientRect(window_, &client);
  ASSERT_EQ(client.right, 0) << "the system kept a client area for the minimised window";
  EXPECT_EQ(Present(image), VELMOOR_OK);
  MoveMouse(100, 50);
  EXPECT_EQ(VelmoorRaster_MouseX(), 100);
  EXPECT_EQ(VelmoorRaster_MouseY(), 50);
  ShowWindow(window_, SW_RESTORE);
}

TEST_F(PresentTest, ClearFillsThePixelsBeforeTheCopy) {
  DibSurface image(kWidth, kHeight);
  PaintCoordinates(image);
  std::vector<uint32_t> next(kWidth * kHeight, kSentinel);
  ASSERT_EQ(Present(image, next.data(), 0xAB123456u, 1), VELMOOR_OK);
  for (uint32_t p : next) ASSERT_EQ(p, 0x123456u);
  ExpectPresented(ReadClientArea(window_, kWidth, kHeight), kWidth, kHeight, kWidth, kHeight, {0, 0, kWidth, kHeight}, 0);
}

TEST_F(PresentTest, RefusedArgumentsChangeNothing) {
  ASSERT_TRUE(SetClientSize(window_, 400, 300));
  DibSurface image(kWidth, kHeight);
  Paint(image, 0x000000FFu);
  ASSERT_EQ(Present(image, nullptr, 0x00FF0000u), VELMOOR_OK);
  const std::vector<uint32_t> before = ReadClientArea(window_, 400, 300);

  DibSurface other(kWidth, kHeight);
  Paint(other, 0x0000FF00u);
  std::vector<uint32_t> pixels(kWidth * kHeight, kSentinel);
  WindowDc target(window_);
  struct Case {
    const char* name;
    HDC target, source;
    bool withPixels;
    int32_t width, height, clear;
  };
  const Case cases[] = {
      {"null target", nullptr, other.dc(), true, kWidth, kHeight, 1},
      {"null source", target.get(), nullptr, true, kWidth, kHeight, 1},
      {"width 0", target.get(), other.dc(), true, 0, kHeight, 1},
      {"height -1", target.get(), other.dc(), true, kWidth, -1, 0},
      {"clear without pixels", target.get(), other.dc(), false, kWidth, kHeight, 1},
      {"clear, width 16385", target.get(), other.dc(), true, 16385, 1, 1},
      {"clear, height 16385", target.get(), other.dc(), true, 1, 16385, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VelmoorRaster_Present(c.target, c.source, c.withPixels ? pixels.data() : nullptr, c.width, c.height, 0x00FFFFFFu, c.clear),
              VELMOOR_INVALID_ARGUMENT)
        << c.name;
  }
  for (uint32_t p : pixels) ASSERT_EQ(p, kSentinel);
  EXPECT_EQ(ReadClientArea(window_, 400, 300), before);
}

TEST_F(PresentTest, AFailedCopyReturnsOneAndDrainsNothing) {
  HDC deleted = CreateCompatibleDC(nullptr);
  DeleteDC(deleted);
  ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_APP + 2, 0, 0));
  WindowDc target(window_);
  EXPECT_EQ(VelmoorRaster_Present(target.get(), deleted, nullptr, kWidth, kHeight, 0, 0), VELMOOR_INVALID_ARGUMENT);
  MSG message;
  EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_APP + 2, WM_APP + 2, PM_REMOVE)) << "messages were drained after a failed copy";
}

TEST_F(PresentTest, PacedModeCopiesAtMost240TimesASecond) {
  const int64_t copyInterval = Frequency() / 240;
  DibSurface red(kWidth, kHeight), green(kWidth / 2, kHeight / 2);
  Paint(red, 0x00FF0000u);
  Paint(green, 0x0000FF00u);
  std::vector<uint32_t> next(kWidth * kHeight, kSentinel);
  ASSERT_EQ(VelmoorRaster_SetPresentationMode(1), VELMOOR_OK);

  // Two presents closer together than the interval: the second one neither
  // fills nor copies, but still clears and still lays the new size out.
  bool close = false;
  for (int attempt = 0; attempt < 20 && !close; ++attempt) {
    Sleep(10);
    const int64_t start = Counter();
    ASSERT_EQ(Present(red, nullptr, 0x00000080u), VELMOOR_OK);
    ASSERT_EQ(Present(green, next.data(), 0x00445566u, 1), VELMOOR_OK);
    close = Counter() - start < copyInterval;
  }
  if (!close) GTEST_SKIP() << "two presents never came within 1/240 s of each other on this machine";
  for (size_t i = 0; i < next.size(); ++i) ASSERT_EQ(next[i], i < size_t{kWidth / 2 * kHeight / 2} ? 0x445566u : kSentinel) << i;
  for (uint32_t p : ReadClientArea(window_, kWidth, kHeight)) ASSERT_EQ(p, 0x00FF0000u);
  MoveMouse(kWidth - 1, kHeight - 1);
  EXPECT_EQ(VelmoorRaster_MouseX(), kWidth / 2 - 1) << "the skipped present laid out the 160 x 120 image";

  // An interval later the copy goes through.
  Sleep(10);
  ASSERT_EQ(Present(green), VELMOOR_OK);
  for (uint32_t p : ReadClientArea(window_, kWidth, kHeight)) ASSERT_EQ(p, 0x0000FF00u);

  // Unpaced again, every present copies.
  ASSERT_EQ(VelmoorRaster_SetPresentationMode(0), VELMOOR_OK);
  ASSERT_EQ(Present(red), VELMOOR_OK);
  ASSERT_EQ(Present(green), VELMOOR_OK);
  for (uint32_t p : ReadClientArea(window_, kWidth, kHeight)) ASSERT_EQ(p, 0x0000FF00u);
}

TEST_F(PresentTest, PacedModeDrainsAtMostOnceAMillisecond) {
  const int64_t drainInterval = Frequency() / 1000;
  DibSurface image(kWidth, kHeight);
  ASSERT_EQ(VelmoorRaster_SetPresentationMode(1), VELMOOR_OK);
  MSG message;
  bool close = false;
  for (int attempt = 0; attempt < 50 && !close; ++attempt) {
    Sleep(2);
    const int64_t start = Counter();
    VelmoorRaster_BeginFrame();
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 3, 0, 0);
    ASSERT_EQ(Present(image), VELMOOR_OK);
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

TEST_F(PresentTest, PaintAndEraseLeaveThePresentedImage) {
  DibSurface image(kWidth, kHeight);
  PaintCoordinates(image);
  ASSERT_EQ(Present(image), VELMOOR_OK);
  InvalidateRect(window_, nullptr, TRUE);
  UpdateWindow(window_);
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(window_, &update, FALSE)) << "WM_PAINT validates the window";
  {
    WindowDc dc(window_);
    EXPECT_EQ(Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.get())), 1);
  }
  ExpectPresented(ReadClientArea(window_, kWidth, kHeight), kWidth, kHeight, kWidth, kHeight, {0, 0, kWidth, kHeight}, 0);
}

TEST(PresentWithoutWindow, CopiesUnscaledWithNoBorderAndNoDrain) {
  ASSERT_EQ(VelmoorRaster_DestroyWindow(), VELMOOR_OK);
  DibSurface target(400, 300), image(320, 240);
  ASSERT_TRUE(target.ok() && image.ok());
  target.Fill([](int32_t, int32_t) { return kSentinel; });
  image.Fill(CoordinateColor);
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
    target.Fill([](int32_t, int32_t) { return kSentinel; });
  }
  VelmoorRaster_SetPresentationMode(0);
  MSG message;
  EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_APP + 4, WM_APP + 4, PM_REMOVE)) << "presenting without a window drained messages";

  // Without a clear there is no upper bound on the size.
  DibSurface wide(16385, 1);
  ASSERT_TRUE(wide.ok());
  wide.Fill([](int32_t x, int32_t) { return static_cast<uint32_t>(x); });
  EXPECT_EQ(VelmoorRaster_Present(target.dc(), wide.dc(), nullptr, 16385, 1, 0, 0), VELMOOR_OK);
  EXPECT_EQ(target.At(399, 0), 399u);
  EXPECT_EQ(target.At(0, 1), kSentinel);
}

}  // namespace
}  // namespace velmoor::test
