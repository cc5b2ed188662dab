// Presentation into the real window, on every window system: the letterboxed
// layout, the exact pixels of the unscaled and the scaled copy, the bars, the
// clear, refused arguments, a failed copy and the pacing gates. The window is
// read back as the screen shows it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "raster/window/nearest_scale.h"
#include "tests/raster/window_driver.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

constexpr uint32_t kSentinel = 0x00C0FFEEu;

struct Rect {
  int32_t x, y, width, height;
  bool Contains(int32_t px, int32_t py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// Bars of `background` outside `dest`, the image inside it, each pixel the
// source pixel the scaling rule names. Where the system's own stretch is
// used (Windows), a scaled pixel may come from a neighbour of that span.
void ExpectPresented(const std::vector<uint32_t>& client, int32_t clientWidth, int32_t clientHeight, int32_t imageWidth,
                     int32_t imageHeight, Rect dest, uint32_t background) {
  const bool exact = driver::StretchIsExact() || (dest.width == imageWidth && dest.height == imageHeight);
  int failures = 0;
  for (int32_t y = 0; y < clientHeight && failures < 5; ++y) {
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
      const int32_t wantColumn = NearestSourceIndex(dx, imageWidth, dest.width, ScaleAxis::kColumns);
      const int32_t wantRow = NearestSourceIndex(dy, imageHeight, dest.height, ScaleAxis::kRows);
      const bool ok = exact ? column == wantColumn && row == wantRow : std::abs(column - wantColumn) <= 1 && std::abs(row - wantRow) <= 1;
      if (!ok) {
        ADD_FAILURE() << "image pixel (" << x << ", " << y << ") shows source (" << column << ", " << row << "), the rule says ("
                      << wantColumn << ", " << wantRow << ")";
        ++failures;
      }
    }
  }
}

class PresentTest : public WindowTest {
 protected:
  uint32_t Present(driver::Image& image, uint32_t* pixels = nullptr, uint32_t background = 0, int32_t clear = 0) {
    return driver::Present(window_, image, pixels, background, clear);
  }
  std::vector<uint32_t> Client(int32_t width, int32_t height) { return driver::ReadClientArea(window_, width, height); }
};

TEST_F(PresentTest, LetterboxesTheImageInTheClientArea) {
  struct Case {
    int32_t clientWidth, clientHeight, imageWidth, imageHeight;
    Rect dest;
  };
  const Case cases[] = {
      {320, 240, 320, 240, {0, 0, 320, 240}},     // same size: the unscaled copy
      {1000, 500, 320, 240, {167, 0, 666, 500}},  // enlarged, bars left and right
      {320, 200, 640, 480, {27, 0, 266, 200}},    // shrunk
      {801, 600, 320, 240, {0, 0, 800, 600}},     // the spare column at the right is a bar
      {320, 300, 320, 240, {0, 30, 320, 240}},    // bars above and below, at scale 1
      {960, 540, 480, 270, {0, 0, 960, 540}},     // doubled, no bars
      {333, 517, 97, 61, {0, 154, 333, 209}},     // odd factors
      {200, 150, 1000, 10, {0, 74, 200, 2}},      // shrunk to two rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.imageWidth << "x" << c.imageHeight << " in " << c.clientWidth << "x" << c.clientHeight);
    ASSERT_TRUE(driver::SetClientSize(window_, c.clientWidth, c.clientHeight));
    driver::Image image(c.imageWidth, c.imageHeight);
    ASSERT_TRUE(image.ok());
    image.Fill(CoordinateColor);
    ASSERT_EQ(Present(image, nullptr, 0xFF00A0FFu), VELMOOR_OK);
    // The top byte of the background is ignored.
    ExpectPresented(Client(c.clientWidth, c.clientHeight), c.clientWidth, c.clientHeight, c.imageWidth, c.imageHeight, c.dest, 0x0000A0FFu);

    // The cursor maps through the same rectangle onto the surface.
    const Rect& d = c.dest;
    const auto lastOf = [](int32_t destExtent, int32_t imageExtent) {
      return static_cast<int32_t>(int64_t{destExtent - 1} * imageExtent / destExtent);
    };
    const int32_t probes[][4] = {{d.x, d.y, 0, 0},
                                 {d.x + d.width - 1, d.y + d.height - 1, lastOf(d.width, c.imageWidth), lastOf(d.height, c.imageHeight)}};
    for (const auto& probe : probes) {
      MoveMouse(probe[0], probe[1]);
      EXPECT_EQ(VelmoorRaster_MouseX(), probe[2]) << "client x " << probe[0];
      EXPECT_EQ(VelmoorRaster_MouseY(), probe[3]) << "client y " << probe[1];
    }
  }
}

TEST_F(PresentTest, ClearFillsThePixelsBeforeTheCopy) {
  driver::Image image(kWidth, kHeight);
  image.Fill(CoordinateColor);
  std::vector<uint32_t> next(kWidth * kHeight, kSentinel);
  ASSERT_EQ(Present(image, next.data(), 0xAB123456u, 1), VELMOOR_OK);
  for (uint32_t p : next) ASSERT_EQ(p, 0x123456u);
  ExpectPresented(Client(kWidth, kHeight), kWidth, kHeight, kWidth, kHeight, {0, 0, kWidth, kHeight}, 0);
  // The image itself as the buffer to clear: the copy shows the clear.
  ASSERT_EQ(Present(image, image.pixels(), 0x00654321u, 1), VELMOOR_OK);
  for (uint32_t p : Client(kWidth, kHeight)) ASSERT_EQ(p, 0x00654321u);
}

TEST_F(PresentTest, RefusedArgumentsChangeNothing) {
  ASSERT_TRUE(driver::SetClientSize(window_, 400, 300));
  driver::Image image(kWidth, kHeight);
  image.Fill(0x000000FFu);
  ASSERT_EQ(Present(image, nullptr, 0x00FF0000u), VELMOOR_OK);
  const std::vector<uint32_t> before = Client(400, 300);

  driver::Image other(kWidth, kHeight);
  other.Fill(0x0000FF00u);
  std::vector<uint32_t> pixels(kWidth * kHeight, kSentinel);
  const driver::Target target(window_);
  struct Case {
    const char* name;
    VelmoorDeviceContext target, source;
    bool withPixels;
    int32_t width, height, clear;
  };
  const Case cases[] = {
      {"null target", nullptr, other.source(), true, kWidth, kHeight, 1},
      {"null source", target.get(), nullptr, true, kWidth, kHeight, 1},
      {"width 0", target.get(), other.source(), true, 0, kHeight, 1},
      {"height -1", target.get(), other.source(), true, kWidth, -1, 0},
      {"clear without pixels", target.get(), other.source(), false, kWidth, kHeight, 1},
      {"clear, width 16385", target.get(), other.source(), true, 16385, 1, 1},
      {"clear, height 16385", target.get(), other.source(), true, 1, 16385, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VelmoorRaster_Present(c.target, c.source, c.withPixels ? pixels.data() : nullptr, c.width, c.height, 0x00FFFFFFu, c.clear),
              VELMOOR_INVALID_ARGUMENT)
        << c.name;
  }
  for (uint32_t p : pixels) ASSERT_EQ(p, kSentinel);
  EXPECT_EQ(Client(400, 300), before);
}

TEST_F(PresentTest, AFailedCopyReturnsOneAndDrainsNothing) {
  driver::Image image(kWidth, kHeight);
  std::vector<uint32_t> pixels(kWidth * kHeight, kSentinel);
  driver::PostKeyDown(window_, 'F');
  EXPECT_EQ(VelmoorRaster_Present(driver::BrokenTarget(), image.source(), pixels.data(), kWidth, kHeight, 0x00010203u, 1),
            VELMOOR_INVALID_ARGUMENT);
  EXPECT_EQ(pixels[0], 0x00010203u) << "the clear comes before the copy";
  EXPECT_EQ(VelmoorRaster_IsKeyPressed('F'), 0u) << "messages were drained after a failed copy";
  VelmoorRaster_PumpMessages();
  EXPECT_EQ(VelmoorRaster_IsKeyPressed('F'), 1u);
  driver::SendKeyUp(window_, 'F');
}

TEST_F(PresentTest, PacedModeCopiesAtMost240TimesASecond) {
  using Clock = std::chrono::steady_clock;
  const auto copyInterval = std::chrono::microseconds(1'000'000 / 240);
  driver::Image red(kWidth, kHeight), green(kWidth / 2, kHeight / 2);
  red.Fill(0x00FF0000u);
  green.Fill(0x0000FF00u);
  std::vector<uint32_t> next(kWidth * kHeight, kSentinel);
  ASSERT_EQ(VelmoorRaster_SetPresentationMode(1), VELMOOR_OK);

  // Two presents closer together than the interval: the second one neither
  // fills nor copies, but still clears and still lays the new size out.
  bool close = false;
  for (int attempt = 0; attempt < 20 && !close; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto start = Clock::now();
    ASSERT_EQ(Present(red, nullptr, 0x00000080u), VELMOOR_OK);
    ASSERT_EQ(Present(green, next.data(), 0x00445566u, 1), VELMOOR_OK);
    close = Clock::now() - start < copyInterval;
  }
  if (!close) GTEST_SKIP() << "two presents never came within 1/240 s of each other on this machine";
  for (size_t i = 0; i < next.size(); ++i) ASSERT_EQ(next[i], i < size_t{kWidth / 2 * kHeight / 2} ? 0x445566u : kSentinel) << i;
  for (uint32_t p : Client(kWidth, kHeight)) ASSERT_EQ(p, 0x00FF0000u);
  MoveMouse(kWidth - 1, kHeight - 1);
  EXPECT_EQ(VelmoorRaster_MouseX(), kWidth / 2 - 1) << "the skipped present laid out the 160 x 120 image";

  // An interval later the copy goes through.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(Present(green), VELMOOR_OK);
  for (uint32_t p : Client(kWidth, kHeight)) ASSERT_EQ(p, 0x0000FF00u);

  // Unpaced again, every present copies.
  ASSERT_EQ(VelmoorRaster_SetPresentationMode(0), VELMOOR_OK);
  ASSERT_EQ(Present(red), VELMOOR_OK);
  ASSERT_EQ(Present(green), VELMOOR_OK);
  for (uint32_t p : Client(kWidth, kHeight)) ASSERT_EQ(p, 0x0000FF00u);
}

}  // namespace
}  // namespace velmoor::test
