// The window tests' driver on Windows: window messages sent or posted to the
// window, the pointer moved with SetCursorPos, the client area read back
// through its device context.
#include <windows.h>

#include "tests/raster/window_driver.h"
#include "tests/raster/window_test_helpers_win32.h"
#include "tests/support/dib_surface_win32.h"
#include "tests/support/test_platform.h"

namespace velmoor::test::driver {
namespace {

// In a key message's lParam, bit 30 is the previous key state. A WM_KEYDOWN with it set says the
// key was already down, which is how Windows marks auto-repeat.
constexpr LPARAM kRepeatBit = LPARAM{1} << 30;
// Bits 30 and 31 together: the key was down and is now going up. Windows sets both in every
// WM_KEYUP.
constexpr LPARAM kReleaseBits = LPARAM{3} << 30;

HWND AsWindow(VelmoorWindowHandle window) { return static_cast<HWND>(window); }

// SendMessageW calls the window procedure of a window of the same thread directly, past the
// message queue, so the library has handled the event when this returns.
LRESULT Send(VelmoorWindowHandle window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageW(AsWindow(window), message, wParam, lParam);
}
// The message only joins the thread's queue; the window procedure sees it when something next
// drains that queue.
void Post(VelmoorWindowHandle window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  PostMessageW(AsWindow(window), message, wParam, lParam);
}

}  // namespace

const VelmoorChar16 kTestTitle[] = L"Velmoor test";

// The qualification is needed: inside this namespace the bare name finds this very function, which
// would call itself without end. SetClientSize and the other wrappers of the same kind follow the
// same rule.
void MovePointerAway() { velmoor::test::MovePointerAway(); }
void Settle() { SettleMessages(); }
void PlaceWindow(VelmoorWindowHandle) {}

bool SetClientSize(VelmoorWindowHandle window, int32_t width, int32_t height) {
  return velmoor::test::SetClientSize(AsWindow(window), width, height);
}

// The lParam stays zero, so bit 30 is clear and the press counts as a first one, even if the same
// key was sent down before.
void SendKeyDown(VelmoorWindowHandle window, uint32_t key) { Send(window, WM_KEYDOWN, key); }
void SendKeyRepeat(VelmoorWindowHandle window, uint32_t key) { Send(window, WM_KEYDOWN, key, kRepeatBit); }
void SendKeyUp(VelmoorWindowHandle window, uint32_t key) { Send(window, WM_KEYUP, key, kReleaseBits); }
void PostKeyDown(VelmoorWindowHandle window, uint32_t key) { Post(window, WM_KEYDOWN, key); }
void PostKeyRepeat(VelmoorWindowHandle window, uint32_t key) { Post(window, WM_KEYDOWN, key, kRepeatBit); }
void PostKeyUp(VelmoorWindowHandle window, uint32_t key) { Post(window, WM_KEYUP, key, kReleaseBits); }

void SendMouseMove(VelmoorWindowHandle window, int32_t x, int32_t y) { Send(window, WM_MOUSEMOVE, 0, PointParam(x, y)); }
// The wParam of a button message lists the buttons down after the event, so a press carries
// MK_LBUTTON and a release carries nothing.
void SendLeftButton(VelmoorWindowHandle window, bool down, int32_t x, int32_t y) {
  Send(window, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0, PointParam(x, y));
}
void SendRightButton(VelmoorWindowHandle window, bool down, int32_t x, int32_t y) {
  Send(window, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, down ? MK_RBUTTON : 0, PointParam(x, y));
}
void PostMouseMove(VelmoorWindowHandle window, int32_t x, int32_t y) { Post(window, WM_MOUSEMOVE, 0, PointParam(x, y)); }
void PostLeftButton(VelmoorWindowHandle window, bool down, int32_t x, int32_t y) {
  Post(window, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0, PointParam(x, y));
}

// Only the message is delivered; the system's real keyboard focus stays where it is. The same
// holds for SendFocusLost.
void SendFocusGained(VelmoorWindowHandle window) { Send(window, WM_SETFOCUS); }
void SendFocusLost(VelmoorWindowHandle window) { Send(window, WM_KILLFOCUS); }
void SendCloseRequest(VelmoorWindowHandle window) { Send(window, WM_CLOSE); }

// The helper gives screen coordinates. After the conversion, a pointer left of or above the client
// area has negative values.
Point PointerPosition(VelmoorWindowHandle window) {
  POINT p = velmoor::test::PointerPosition();
  ScreenToClient(AsWindow(window), &p);
  return {p.x, p.y};
}

// SetCursorPos moves the real pointer and takes screen coordinates. The motion message it causes
// comes through the queue later, unlike that of SendMouseMove.
void WarpPointer(VelmoorWindowHandle window, int32_t x, int32_t y) {
  const POINT p = ClientToScreenPoint(AsWindow(window), x, y);
  SetCursorPos(p.x, p.y);
}

// WM_SETCURSOR makes the window procedure choose its cursor as if the pointer were over the client
// area: the low word is the hit test, the high word the mouse message. GetCursor then returns null
// if it chose none, wherever the pointer really is.
bool CursorHidden(VelmoorWindowHandle window) {
  Send(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return GetCursor() == nullptr;
}

std::vector<uint32_t> ReadClientArea(VelmoorWindowHandle window, int32_t width, int32_t height) {
  return velmoor::test::ReadClientArea(AsWindow(window), width, height);
}

bool StretchIsExact() { return RunningUnderWine(); }

struct Image::Impl {
  DibSurface surface;
};

Image::Image(int32_t width, int32_t height) : width_(width), height_(height), impl_(new Impl{DibSurface(width, height)}) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
Image::~Image() = default;
bool Image::ok() const { return impl_->surface.ok(); }
uint32_t* Image::pixels() {
  // GDI may hold drawing calls in a batch. They have to be finished before the processor reads or
  // writes the DIB section's memory directly.
  GdiFlush();
  return impl_->surface.pixels();
}
VelmoorDeviceContext Image::source() const { return impl_->surface.dc(); }

// The window is kept as well as its device context because ReleaseDC needs both.
Target::Target(VelmoorWindowHandle window) : window_(window), target_(GetDC(AsWindow(window))) {}
Target::~Target() { ReleaseDC(AsWindow(window_), static_cast<HDC>(target_)); }

// A device context that has been deleted.
VelmoorDeviceContext BrokenTarget() {
  // After DeleteDC the handle is still non-null but names no device context, so this is not the
  // same case as passing a null target.
  HDC deleted = CreateCompatibleDC(nullptr);
  DeleteDC(deleted);
  return deleted;
}

uint32_t Present(VelmoorWindowHandle window, Image& image, uint32_t* pixels, uint32_t background, int32_t clear) {
  // The target lives until the return value has been computed, so the device context is released
  // only after the present.
  const Target target(window);
  return VelmoorRaster_Present(target.get(), image.source(), pixels, image.width(), image.height(), background, clear);
}

}  // namespace velmoor::test::driver
