// The pacing gates of paced presentation on a clock the test drives tick by
// tick (the library objects are linked in, so their counter can be
// replaced): which presents copy into the window and which drain the events.
#include <gtest/gtest.h>

#include <cstdint>

#include "raster/window/counter.h"
#include "tests/raster/window_driver.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

int64_t g_now = 0;
int64_t DrivenClock() noexcept { return g_now; }

// Copy interval 10,000 ticks, drain interval 2,400.
constexpr int64_t kFrequency = 2'400'000;
constexpr int64_t kCopyInterval = kFrequency / 240;
constexpr int64_t kDrainInterval = kFrequency / 1000;
const CounterSource kDrivenClock{&DrivenClock, kFrequency};

class PacingTest : public WindowTest {
 protected:
  void SetUp() override {
    g_now = 1'000'000;
    SetCounterSource(&kDrivenClock);
    WindowTest::SetUp();
    ASSERT_EQ(VelmoorRaster_SetPresentationMode(1), VELMOOR_OK);
  }
  void TearDown() override {
    WindowTest::TearDown();
    SetCounterSource(nullptr);
  }
  // Presents a one-colour image at `now` and tells whether the window shows it.
  bool CopiedAt(int64_t now, uint32_t color) {
    g_now = now;
    driver::Image image(kWidth, kHeight);
    image.Fill(color);
    EXPECT_EQ(driver::Present(window_, image), VELMOOR_OK);
    return driver::ReadClientArea(window_, kWidth, kHeight)[0] == color;
  }
};

TEST_F(PacingTest, CopiesOnlyOnceACopyIntervalHasPassed) {
  const int64_t t = g_now;
  struct Case {
    int64_t at;
    bool copies;
  };
  const Case cases[] = {{t, true},
                        {t + 1, false},
                        {t + kCopyInterval - 1, false},
                        {t + kCopyInterval, true},
                        {t + 2 * kCopyInterval - 1, false},
                        {t + 5 * kCopyInterval, true},
                        {t + 5 * kCopyInterval, false}};
  uint32_t color = 0x00100000u;
  int copies = 0;
  for (const Case& c : cases) {
    color += 0x010101u;
    const bool copied = CopiedAt(c.at, color);
    EXPECT_EQ(copied, c.copies) << "present at tick " << c.at - t;
    copies += copied ? 1 : 0;
  }
  EXPECT_EQ(copies, 3);
  // A mode change starts the gates afresh.
  VelmoorRaster_SetPresentationMode(1);
  EXPECT_TRUE(CopiedAt(t + 5 * kCopyInterval + 1, 0x00ABCDEFu));
}

TEST_F(PacingTest, DrainsOnlyOnceADrainIntervalHasPassedSinceTheLastTimedDrain) {
  const int64_t t = g_now;
  VelmoorRaster_BeginFrame();  // a timed drain at t
  driver::Image image(kWidth, kHeight);
  struct Case {
    int64_t at;
    bool drains;
  };
  const Case cases[] = {
      {t + kDrainInterval - 1, false}, {t + kDrainInterval, true}, {t + 2 * kDrainInterval - 1, false}, {t + 2 * kDrainInterval, true}};
  uint32_t key = 'A';
  for (const Case& c : cases) {
    driver::PostKeyDown(window_, key);
    g_now = c.at;
    ASSERT_EQ(driver::Present(window_, image), VELMOOR_OK);
    // A drained key-down shows at once as held (its press counts for the
    // next frame).
    EXPECT_EQ(VelmoorRaster_IsKeyDown(key), c.drains ? 1u : 0u) << "present at tick " << c.at - t;
    VelmoorRaster_PumpMessages();
    driver::SendKeyUp(window_, key);
    ++key;
  }
}

TEST_F(PacingTest, UnpacedEveryPresentCopiesAndDrains) {
  ASSERT_EQ(VelmoorRaster_SetPresentationMode(0), VELMOOR_OK);
  const int64_t t = g_now;
  EXPECT_TRUE(CopiedAt(t, 0x00111111u));
  EXPECT_TRUE(CopiedAt(t, 0x00222222u));
  driver::PostKeyDown(window_, 'U');
  driver::Image image(kWidth, kHeight);
  ASSERT_EQ(driver::Present(window_, image), VELMOOR_OK);
  EXPECT_EQ(VelmoorRaster_IsKeyDown('U'), 1u);
  driver::SendKeyUp(window_, 'U');
}

}  // namespace
}  // namespace velmoor::test
