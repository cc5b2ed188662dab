// The window's internal steps, read through WindowState: the recentre and the
// motion it causes, pending recentres, the layout the lock uses, the window
// class, and presenting when the brush cache cannot grow. This binary links
// the library objects, so it has a WindowState of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <type_traits>

#include "raster/gdi/drawing_object_caches_win32.h"
#include "raster/window/cursor_steps.h"
#include "raster/window/window_layout.h"
#include "raster/window/window_state.h"
#include "tests/raster/window_driver.h"
#include "tests/raster/window_test_helpers_win32.h"
#include "tests/support/allocation_counter.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

static_assert(std::is_standard_layout_v<WindowState> && std::is_trivially_copyable_v<WindowState>, "one plain record");

// Compares every byte, including any padding, so a new field is covered without a change here. The
// assertion above keeps the record plain enough for a byte comparison.
bool IsAllZero(const WindowState& state) {
  static const WindowState zero{};
  return std::memcmp(&state, &zero, sizeof state) == 0;
}

// Read during dynamic initialisation, before any test or export has run.
const bool g_zeroAtLoad = IsAllZero(g_windowState);

// Both points are in screen coordinates. PointerPosition is the Win32 helper here, not the
// driver's function of the same name, which takes a window and gives client coordinates.
void ExpectPointerAt(HWND window, int32_t x, int32_t y) {
  const POINT expected = ClientToScreenPoint(window, x, y);
  const POINT pointer = PointerPosition();
  EXPECT_EQ(pointer.x, expected.x) << "pointer not at client " << x << ", " << y;
  EXPECT_EQ(pointer.y, expected.y) << "pointer not at client " << x << ", " << y;
}

// Uses no fixture, since it needs the state before and after a window of its own. The key, the
// lock and the presentation mode put values in the record first, so the final check shows that
// destruction clears them.
TEST(WindowState, IsZeroAtLoadAndAfterDestruction) {
  EXPECT_TRUE(g_zeroAtLoad);
  MovePointerAway();
  ASSERT_NE(VelmoorRaster_CreateWindow(64, 48, nullptr), nullptr);
  SendMessageW(static_cast<HWND>(g_windowState.window), WM_KEYDOWN, 'Z', 0);
  VelmoorRaster_SetCursorLocked(1);
  VelmoorRaster_SetPresentationMode(1);
  // Shows that the record really was filled before destruction; otherwise the last check would
  // prove little.
  EXPECT_NE(g_windowState.counterFrequency, 0);
  VelmoorRaster_DestroyWindow();
  EXPECT_TRUE(IsAllZero(g_windowState));
}

class WindowSteps : public WindowTest {
 protected:
  HWND hwnd() const { return static_cast<HWND>(window_); }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return SendMessageW(hwnd(), message, wParam, lParam); }
};

TEST_F(WindowSteps, TheMotionAfterARecentreAddsNoDeltaWhereverItLands) {
  VelmoorRaster_SetCursorLocked(1);
  const WindowState& s = g_windowState;
  // The lock puts the pointer in the middle of the 320 x 240 image, at (160, 120), and makes that
  // the last position. The flag checked next marks the coming motion as the library's own.
  ExpectPointerAt(hwnd(), 160, 120);
  EXPECT_EQ(s.skipNextMouseDelta, 1);
  EXPECT_EQ(s.recenterPending, 0);
  EXPECT_EQ(s.lastMouseX, 160);
  EXPECT_EQ(s.lastMouseY, 120);
  // The system's motion may come late and elsewhere: it only sets the position.
  HandleMouseMove(170, 125);
  EXPECT_EQ(s.skipNextMouseDelta, 0);
  EXPECT_EQ(s.mouseDeltaX, 0);
  EXPECT_EQ(s.mouseDeltaY, 0);
  EXPECT_EQ(s.mouseClientX, 170);
  // The delta counts from the skipped motion at (170, 125): 175 - 170 = 5 and 124 - 125 = -1.
  // Counted from the centre it would have been 15 and 4.
  HandleMouseMove(175, 124);
  EXPECT_EQ(s.mouseDeltaX, 5);
  EXPECT_EQ(s.mouseDeltaY, -1);
}

TEST_F(WindowSteps, TheRecentresOwnMotionDoesNotRecentreAgainInATinyImage) {
  UpdateLayout(1000, 10);  // 320 x 3 at (0, 118): every position is within the margin
  const WindowState& s = g_windowState;
  // The width limits the scale to 320 / 1000, so the height is 10 * 0.32 = 3.2, cut to 3, and the
  // top is (240 - 3) / 2 = 118. The centre row is then 118 + 1 = 119.
  ASSERT_EQ(s.destY, 118);
  ASSERT_EQ(s.destHeight, 3);
  VelmoorRaster_SetCursorLocked(1);
  ExpectPointerAt(hwnd(), 160, 119);
  // This stands for the motion that the recentre causes. If it led to another recentre, each one
  // would cause the next without end, since no position in this image is outside the margin.
  HandleMouseMove(160, 119);
  EXPECT_EQ(s.skipNextMouseDelta, 0) << "the recentre's own motion recentred again";
  HandleMouseMove(161, 119);
  EXPECT_EQ(s.mouseDeltaX, 1);
  EXPECT_EQ(s.skipNextMouseDelta, 1) << "a motion that adds a delta recentres";
}

// Runs four cases: focus and frame start, each with the cursor locked and unlocked. The pointer
// starts away from the centre so that a recentre, or the lack of one, can be seen.
TEST_F(WindowSteps, APendingRecentreIsMadeAtFocusAndAtFrameStart) {
  WindowState& s = g_windowState;
  const auto focus = [this] { Send(WM_SETFOCUS); };
  const auto frameStart = [] { VelmoorRaster_BeginFrame(); };
  for (bool locked : {true, false}) {
    for (const auto& trigger : {std::function<void()>(focus), std::function<void()>(frameStart)}) {
      const POINT away = ClientToScreenPoint(hwnd(), 30, 40);
      SetCursorPos(away.x, away.y);
      // The motion caused by SetCursorPos has to be handled while the cursor is still unlocked;
      // left in the queue, it would be handled under the state set below.
      SettleMessages();
      // The fields are written directly because VelmoorRaster_SetCursorLocked would recentre at
      // once and leave nothing pending.
      s.cursorLocked = locked;
      s.recenterPending = 1;
      trigger();
      if (locked) {
        EXPECT_EQ(s.recenterPending, 0);
        ExpectPointerAt(hwnd(), 160, 120);
      } else {
        EXPECT_EQ(s.recenterPending, 1) << "an unlocked cursor keeps its pending recentre";
        ExpectPointerAt(hwnd(), 30, 40);
      }
      // Cleared before the messages are handled, so that the recentre's motion meets an unlocked
      // cursor and the next case starts from the same state.
      s.cursorLocked = 0;
      s.recenterPending = 0;
      SettleMessages();
    }
  }
}

TEST_F(WindowSteps, LockingLaysTheSurfaceOutInTheCurrentClientArea) {
  ASSERT_TRUE(SetClientSize(hwnd(), 1000, 500));
  const WindowState& s = g_windowState;
  EXPECT_EQ(s.destWidth, 320) << "a resize alone does not lay out again";
  VelmoorRaster_SetCursorLocked(1);
  // The height limits the scale: 500 * 320 / 240 = 666.67, cut to 666 wide, which leaves (1000 -
  // 666) / 2 = 167 on the left. The centre is then 167 + 333 = 500 across and 250 down.
  EXPECT_EQ(s.destX, 167);
  EXPECT_EQ(s.destY, 0);
  EXPECT_EQ(s.destWidth, 666);
  EXPECT_EQ(s.destHeight, 500);
  ExpectPointerAt(hwnd(), 167 + 333, 250);
}

TEST_F(WindowSteps, UnusableSizesGiveTheIdentityLayout) {
  ASSERT_TRUE(SetClientSize(hwnd(), 1000, 500));
  const WindowState& s = g_windowState;
  // A surface with no width cannot be scaled to fit, so the layout is the surface's own size at
  // (0, 0), although the client area is usable.
  UpdateLayout(0, 240);
  EXPECT_EQ(s.surfaceWidth, 0);
  EXPECT_EQ(s.surfaceHeight, 240);
  EXPECT_TRUE(s.destX == 0 && s.destY == 0 && s.destWidth == 0 && s.destHeight == 240);
  // Now the surface is usable but there is no window, hence no client area to fit it into. The
  // result is the identity layout again.
  VelmoorRaster_DestroyWindow();
  UpdateLayout(320, 240);
  EXPECT_TRUE(s.destX == 0 && s.destY == 0 && s.destWidth == 320 && s.destHeight == 240);
}

// The window class belongs to the executable and outlives any one copy of the
// library. Another copy (here the DLL beside this binary, which has its own
// procedure and state) must still get its window's messages, and so must this
// copy after it.
TEST(WindowClass, EachCopyOfTheLibraryGetsItsOwnWindowsMessages) {
  MovePointerAway();
  // Opening a window here first means the class already exists, set up by this copy, when the DLL
  // opens its own window.
  ASSERT_NE(VelmoorRaster_CreateWindow(100, 80, nullptr), nullptr);
  VelmoorRaster_DestroyWindow();

  HMODULE library = LoadLibraryW(L"VelmoorRaster.dll");
  ASSERT_NE(library, nullptr);
  using CreateFn = VelmoorWindowHandle (*)(int32_t, int32_t, const VelmoorChar16*);
  using QueryFn = uint32_t (*)();
  const auto create = reinterpret_cast<CreateFn>(reinterpret_cast<void*>(GetProcAddress(library, "VelmoorRaster_CreateWindow")));
  const auto shouldClose = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(GetProcAddress(library, "VelmoorRaster_WindowShouldClose")));
  const auto destroy = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(GetProcAddress(library, "VelmoorRaster_DestroyWindow")));
  ASSERT_TRUE(create != nullptr && shouldClose != nullptr && destroy != nullptr);
  const auto other = static_cast<HWND>(create(100, 80, nullptr));
  ASSERT_NE(other, nullptr);
  // Each copy records the request in its own state, so the DLL must report 1 and this copy 0. A
  // message that reached the wrong procedure would swap them.
  SendMessageW(other, WM_CLOSE, 0, 0);
  EXPECT_EQ(shouldClose(), 1u) << "the other copy's window reached this copy's procedure";
  EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 0u);
  // The window has to go before the DLL is unloaded, because its procedure is code inside the DLL.
  destroy();
  FreeLibrary(library);

  // The DLL's code is gone now, so this passes only if the new window's messages go to this copy's
  // procedure again.
  const auto window = static_cast<HWND>(VelmoorRaster_CreateWindow(100, 80, nullptr));
  ASSERT_NE(window, nullptr);
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(VelmoorRaster_WindowShouldClose(), 1u);
  VelmoorRaster_DestroyWindow();
}

TEST_F(WindowSteps, PresentSkipsTheBorderWhenTheBrushCannotBeCachedAndStillCopies) {
  // A brush left in the cache by an earlier present would be found without allocating, and the
  // failure under test would not happen.
  ClearDrawingObjectCaches();
  ASSERT_TRUE(SetClientSize(hwnd(), 1000, 500));
  {
    // Paints the whole client area blue, so that bars the present leaves alone can be told from
    // bars it fills with green.
    WindowDc dc(hwnd());
    const RECT all{0, 0, 1000, 500};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc.get(), &all, blue);
    DeleteObject(blue);
  }
  DibSurface image(320, 240);
  image.Fill([](int32_t, int32_t) { return 0x00FF0000u; });
  uint32_t result;
  {
    WindowDc target(hwnd());
    // Declared after the device context and ended with this block, so that allocation fails only
    // around the present. The checks and ReadClientArea below need memory, which is why the result
    // is kept outside.
    AllocationFailureScope failing;
    result = VelmoorRaster_Present(target.get(), image.dc(), nullptr, 320, 240, 0x0000FF00u, 0);
  }
  EXPECT_EQ(result, VELMOOR_OK);
  const std::vector<uint32_t> client = ReadClientArea(hwnd(), 1000, 500);
  // The image covers columns 167 to 832. Index 0 is the top of the left bar, 250 * 1000 + 999 the
  // right edge halfway down, and 250 * 1000 + 500 the middle of the image.
  EXPECT_EQ(client[0], 0x000000FFu) << "the bars were filled without a cached brush";
  EXPECT_EQ(client[250 * 1000 + 999], 0x000000FFu);
  EXPECT_EQ(client[250 * 1000 + 500], 0x00FF0000u) << "the image was not copied";
  // With memory again the next present fills the bars.
  {
    WindowDc target(hwnd());
    EXPECT_EQ(VelmoorRaster_Present(target.get(), image.dc(), nullptr, 320, 240, 0x0000FF00u, 0), VELMOOR_OK);
  }
  // The same call now turns the corner green, so the failed attempt left nothing behind that keeps
  // the brush from being made later.
  EXPECT_EQ(ReadClientArea(hwnd(), 1000, 500)[0], 0x0000FF00u);
}

}  // namespace
}  // namespace velmoor::test
