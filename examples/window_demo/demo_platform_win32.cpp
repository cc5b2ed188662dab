/*
 * Backs the demo's surface, presentation and screenshots with GDI. The CPU draws into the memory
 * of a DIB section that stays selected in a memory device context, and PresentSurface passes that
 * context to the library with the window's own as target. SaveScreenshot goes the other way,
 * copying the client area into a second Dib and from there into a PNG. GDI may batch its calls, so
 * both paths flush before the CPU touches the bits.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "examples/common/stored_png.h"
#include "examples/window_demo/demo_platform.h"

namespace velmoor::examples {
namespace {

// Owns the context and the bitmap. A failed step leaves its field null, and the destructor tests
// each one, so a half-built Dib can be destroyed.
struct Dib {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  uint32_t* pixels = nullptr;

  Dib(int32_t width, int32_t height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down, so pixel (x, y) is at y * width + x; a
    // positive one would turn the image upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<uint32_t*>(bits);
    if (bitmap != nullptr) previous = SelectObject(dc, bitmap);
  }
  ~Dib() {
    // A bitmap cannot be deleted while it is selected, so the context gets its first one back
    // before DeleteObject.
    if (previous != nullptr) SelectObject(dc, previous);
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (dc != nullptr) DeleteDC(dc);
  }
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;
};

HWND AsWindow(VelmoorWindowHandle window) { return static_cast<HWND>(window); }

}  // namespace

struct DemoSurface::Impl {
  Dib dib;
};

// Dib can be neither copied nor moved; this compiles because the temporary is built directly in
// its place inside Impl.
DemoSurface::DemoSurface(int32_t width, int32_t height) : impl_(new Impl{Dib(width, height)}) {}
DemoSurface::~DemoSurface() = default;
// A null previous means that the bitmap was never selected, and source() would then present a
// context without the image.
bool DemoSurface::ok() const { return impl_->dib.pixels != nullptr && impl_->dib.previous != nullptr; }
uint32_t* DemoSurface::pixels() {
  // GDI may still be reading the bitmap; the CPU writes after it is done.
  GdiFlush();
  return impl_->dib.pixels;
}
VelmoorDeviceContext DemoSurface::source() const { return impl_->dib.dc; }

uint32_t PresentSurface(VelmoorWindowHandle window, const DemoSurface& surface, int32_t width, int32_t height, uint32_t bars) {
  HDC target = GetDC(AsWindow(window));
  const uint32_t result = VelmoorRaster_Present(target, surface.source(), nullptr, width, height, bars, 0);
  ReleaseDC(AsWindow(window), target);
  return result;
}

void ClientSize(VelmoorWindowHandle window, int32_t& width, int32_t& height) {
  RECT client{};
  GetClientRect(AsWindow(window), &client);
  // A client rectangle starts at 0, 0, so right and bottom are its size; if the call fails, the
  // zeroed RECT gives 0 x 0.
  width = client.right;
  height = client.bottom;
}

void SetTitle(VelmoorWindowHandle window, const std::string& title) { SetWindowTextA(AsWindow(window), title.c_str()); }

double Seconds() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool SaveScreenshot(VelmoorWindowHandle window, const std::string& path) {
  int32_t width = 0, height = 0;
  ClientSize(window, width, height);
  if (width < 1 || height < 1) return false;
  Dib copy(width, height);
  if (copy.pixels == nullptr) return false;
  HDC windowDc = GetDC(AsWindow(window));
  const bool copied = BitBlt(copy.dc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY) != 0;
  ReleaseDC(AsWindow(window), windowDc);
  if (!copied) return false;
  GdiFlush();
  std::vector<uint32_t> image(copy.pixels, copy.pixels + static_cast<size_t>(width) * height);
  // The top byte of a 32-bit BI_RGB pixel is unused and may hold anything, so it is cleared to
  // give 0x00RRGGBB.
  for (uint32_t& p : image) p &= 0xFFFFFFu;
  return WritePng(path, image.data(), width, height);
}

const VelmoorChar16* DemoTitle() { return L"Velmoor window demo"; }

}  // namespace velmoor::examples
