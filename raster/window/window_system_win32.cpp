// The window system on Windows: the window class, the window, the thread's
// message queue and the cursor, through user32.
#include <windows.h>

#include "raster/window/window_proc_win32.h"
#include "raster/window/window_system.h"

namespace velmoor::window_system {
namespace {

constexpr wchar_t kWindowClassName[] = L"VelmoorRasterWindow";
constexpr wchar_t kDefaultWindowTitle[] = L"Velmoor App";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;

HCURSOR ArrowCursor() { return LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */); }

HWND AsWindow(VelmoorWindowHandle window) { return static_cast<HWND>(window); }

WNDCLASSW WindowClass(HINSTANCE instance) {
  WNDCLASSW windowClass{};
  windowClass.style = 0;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = ArrowCursor();
  windowClass.lpszClassName = kWindowClassName;
  return windowClass;
}

// Registers the class, again on every creation; one that already exists
// counts as registered. The class belongs to the executable and outlives this
// library: if a previous load of the library (since unloaded) or another copy
// of it registered the class, its window procedure is not ours, and windows of
// it would call into freed code or feed another copy's state. Such a class is
// registered anew with our procedure.
bool RegisterWindowClass(HINSTANCE instance) {
  const WNDCLASSW windowClass = WindowClass(instance);
  if (RegisterClassW(&windowClass) != 0) return true;
  if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  WNDCLASSW existing{};
  if (GetClassInfoW(instance, kWindowClassName, &existing) && existing.lpfnWndProc == WindowProc) return true;
  if (!UnregisterClassW(kWindowClassName, instance)) return false;
  return RegisterClassW(&windowClass) != 0;
}

}  // namespace

bool PrepareWindow(int32_t clientWidth, int32_t clientHeight, OuterSize& outer) noexcept {
  if (!RegisterWindowClass(GetModuleHandleW(nullptr))) return false;
  RECT rect{0, 0, clientWidth, clientHeight};
  if (!AdjustWindowRect(&rect, kWindowStyle, FALSE)) return false;
  outer = {rect.right - rect.left, rect.bottom - rect.top};
  return true;
}

VelmoorWindowHandle CreatePlatformWindow(const OuterSize& outer, const VelmoorChar16* title) noexcept {
  return CreateWindowExW(0, kWindowClassName, title != nullptr ? title : kDefaultWindowTitle, kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         outer.width, outer.height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void ShowPlatformWindow(VelmoorWindowHandle window) noexcept {
  ShowWindow(AsWindow(window), SW_SHOW);
  UpdateWindow(AsWindow(window));
}

void DestroyPlatformWindow(VelmoorWindowHandle window) noexcept { DestroyWindow(AsWindow(window)); }

void DrainMessages() noexcept {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool ClientSize(VelmoorWindowHandle window, int32_t& width, int32_t& height) noexcept {
  RECT client{};
  if (!GetClientRect(AsWindow(window), &client)) return false;
  // A client rectangle always starts at (0, 0), so these fit in 32 bits.
  const int64_t clientWidth = int64_t{client.right} - client.left;
  const int64_t clientHeight = int64_t{client.bottom} - client.top;
  if (clientWidth > INT32_MAX || clientHeight > INT32_MAX) return false;
  width = static_cast<int32_t>(clientWidth);
  height = static_cast<int32_t>(clientHeight);
  return true;
}

void MoveCursorTo(VelmoorWindowHandle window, int32_t x, int32_t y) noexcept {
  POINT screen{x, y};
  ClientToScreen(AsWindow(window), &screen);
  SetCursorPos(screen.x, screen.y);
}

void ShowCursorShape(VelmoorWindowHandle, bool hidden) noexcept { SetCursor(hidden ? nullptr : ArrowCursor()); }

// Windows processes do not fork.
bool WindowInheritedFromParent() noexcept { return false; }
void ForgetInheritedWindow() noexcept {}

}  // namespace velmoor::window_system
