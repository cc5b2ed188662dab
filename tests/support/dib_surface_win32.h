// A memory device context drawing into a top-down 32-bit DIB section whose
// pixel (x, y) is pixels()[y * width + x], 0x00RRGGBB: the image source of
// presentation tests and timings, and the target of tests of what GDI drew.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace velmoor::test {

class DibSurface {
 public:
  DibSurface(int32_t width, int32_t height, uint32_t fill = 0) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    if (dc_ != nullptr && bitmap_ != nullptr) previous_ = SelectObject(dc_, bitmap_);
    if (ok()) Fill(fill);
  }
  ~DibSurface() {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  bool ok() const { return bits_ != nullptr && previous_ != nullptr; }
  HDC dc() const { return dc_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint32_t* pixels() { return bits_; }

  // GDI may still be drawing into the bitmap: the CPU reads or writes after a flush.
  void Fill(uint32_t color) {
    GdiFlush();
    for (size_t i = 0; i < Size(); ++i) bits_[i] = color;
  }
  template <typename Fn>
  void Fill(Fn colorAt) {
    GdiFlush();
    for (int32_t y = 0; y < height_; ++y)
      for (int32_t x = 0; x < width_; ++x)
        bits_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = colorAt(x, y);
  }
  uint32_t At(int32_t x, int32_t y) const {
    GdiFlush();
    return bits_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] & 0xFFFFFFu;
  }
  std::vector<uint32_t> Pixels() const {
    GdiFlush();
    std::vector<uint32_t> copy(bits_, bits_ + Size());
    for (uint32_t& p : copy) p &= 0xFFFFFFu;
    return copy;
  }

 private:
  size_t Size() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }

  int32_t width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  uint32_t* bits_ = nullptr;
};

// An old-style metafile DC: it records every GDI call made on it and refuses
// PolyPolyline, which that format cannot hold.
class RecordingMetafile {
 public:
  RecordingMetafile() : dc_(CreateMetaFileW(nullptr)) {}
  ~RecordingMetafile() {
    if (dc_ != nullptr) DeleteMetaFile(CloseMetaFile(dc_));
  }
  RecordingMetafile(const RecordingMetafile&) = delete;
  RecordingMetafile& operator=(const RecordingMetafile&) = delete;

  HDC dc() const { return dc_; }

  // Closes the recording and returns its size in bytes; an untouched one
  // holds only its header and end record.
  UINT CloseAndMeasure() {
    HMETAFILE metafile = CloseMetaFile(dc_);
    dc_ = nullptr;
    const UINT bytes = GetMetaFileBitsEx(metafile, 0, nullptr);
    DeleteMetaFile(metafile);
    return bytes;
  }

  static UINT EmptySize() {
    RecordingMetafile empty;
    return empty.CloseAndMeasure();
  }

 private:
  HDC dc_;
};

}  // namespace velmoor::test
