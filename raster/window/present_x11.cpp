// The copy into the window on X11: the image is scaled on the CPU (by the
// portable rule of nearest_scale.h) into a staging image the size of the
// destination rectangle, then sent with XShmPutImage, or XPutImage where the
// server has no shared memory for us. The staging image is sent in bands as
// they are written, so the server copies one band while the next is scaled;
// the copy returns once the server has taken every band.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>

#include "raster/window/nearest_scale.h"
#include "raster/window/window_system.h"
#include "raster/window/x11_connection_x11.h"

namespace velmoor {
namespace x11 {

void ReleaseSharedImage(Connection& c) noexcept {
  StagingImage& s = c.staging;
  if (s.sharedImage == nullptr) return;
  Guarded([&] {
    c.x->XShmDetach(c.display, &s.segment);
    // The server lets go of the segment before we do.
    c.x->XSync(c.display, False);
  });
  XDestroyImage(s.sharedImage);
  shmdt(s.segment.shmaddr);
  s.sharedImage = nullptr;
  s.segment = XShmSegmentInfo{};
  s.sharedCapacity = 0;
}

void ReleaseStagingImage(Connection& c) noexcept {
  ReleaseSharedImage(c);
  c.staging = StagingImage{};
}

}  // namespace x11

namespace window_system {
namespace {

using x11::g_connection;

constexpr int32_t kBandCount = 8;
constexpr int32_t kMinimumBandRows = 32;

constexpr int kHostByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

// A shared segment and its image header for at least `bytes`; false leaves
// shared memory off for the rest of the window's life.
bool GrowSharedImage(x11::Connection& c, size_t bytes) {
  x11::StagingImage& s = c.staging;
  const x11::Library& x = *c.x;
  if (s.sharedImage != nullptr && s.sharedCapacity >= bytes) return true;
  x11::ReleaseSharedImage(c);
  XShmSegmentInfo segment{};
  segment.shmid = -1;
  XImage* image = x.XShmCreateImage(c.display, c.visual, static_cast<unsigned>(c.depth), ZPixmap, nullptr, &s.segment, 1, 1);
  if (image == nullptr) return false;
  segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment.shmid < 0) {
    XDestroyImage(image);
    return false;
  }
  segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  segment.readOnly = False;
  bool attached = false;
  if (segment.shmaddr != reinterpret_cast<char*>(-1)) {
    const uint64_t errorsBefore = c.protocolErrors;
    attached = x.XShmAttach(c.display, &segment) && (x.XSync(c.display, False), c.protocolErrors == errorsBefore) && !c.lost;
  }
  // Marked for removal now: it goes when the server and we have detached,
  // also if the process ends first.
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
    XDestroyImage(image);
    return false;
  }
  s.segment = segment;
  image->obdata = reinterpret_cast<char*>(&s.segment);
  image->data = segment.shmaddr;
  s.sharedImage = image;
  s.sharedCapacity = bytes;
  return image->bits_per_pixel == 32;
}

// The staging image for a width x height copy, its pixels in `pixels`.
XImage* StagingFor(x11::Connection& c, int32_t width, int32_t height, uint32_t*& pixels) {
  x11::StagingImage& s = c.staging;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t);
  if (c.useShm) {
    if (GrowSharedImage(c, bytes)) {
      XImage* image = s.sharedImage;
      image->width = width;
      image->height = height;
      image->bytes_per_line = width * static_cast<int>(sizeof(uint32_t));
      pixels = reinterpret_cast<uint32_t*>(image->data);
      return image;
    }
    x11::ReleaseSharedImage(c);
    c.useShm = false;
  }
  if (s.plainPixels.size() < bytes / sizeof(uint32_t)) s.plainPixels.resize(bytes / sizeof(uint32_t));
  XImage& image = s.plainImage;
  if (image.width != width || image.height != height || image.data != reinterpret_cast<char*>(s.plainPixels.data())) {
    image = XImage{};
    image.width = width;
    image.height = height;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(s.plainPixels.data());
    image.byte_order = kHostByteOrder;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = kHostByteOrder;
    image.bitmap_pad = 32;
    image.depth = c.depth;
    image.bytes_per_line = width * static_cast<int>(sizeof(uint32_t));
    image.bits_per_pixel = 32;
    image.red_mask = c.visual->red_mask;
    image.green_mask = c.visual->green_mask;
    image.blue_mask = c.visual->blue_mask;
    if (!c.x->XInitImage(&image)) return nullptr;
  }
  pixels = s.plainPixels.data();
  return &image;
}

// Column and row maps of a sourceWidth x sourceHeight image scaled to
// destWidth x destHeight, made again only when one of the four changes.
void UpdateSourceMaps(x11::StagingImage& s, int32_t sourceWidth, int32_t sourceHeight, int32_t destWidth, int32_t destHeight) {
  if (s.mapSourceWidth == sourceWidth && s.mapSourceHeight == sourceHeight && s.mapDestWidth == destWidth && s.mapDestHeight == destHeight)
    return;
  s.columnMap.resize(static_cast<size_t>(destWidth));
  s.rowMap.resize(static_cast<size_t>(destHeight));
  FillSourceMap(s.columnMap.data(), destWidth, sourceWidth, ScaleAxis::kColumns);
  FillSourceMap(s.rowMap.data(), destHeight, sourceHeight, ScaleAxis::kRows);
  s.mapSourceWidth = sourceWidth;
  s.mapSourceHeight = sourceHeight;
  s.mapDestWidth = destWidth;
  s.mapDestHeight = destHeight;
  s.wholeColumnFactor = WholeColumnFactor(s.columnMap.data(), destWidth);
}

bool IsOurWindow(VelmoorDeviceContext target) {
  const x11::Connection& c = g_connection;
  return x11::IsUsable(c) && c.windowAlive && target == x11::HandleOf(c.window);
}

XRectangle Rectangle(int64_t x, int64_t y, int64_t width, int64_t height) {
  const auto coordinate = [](int64_t v) { return static_cast<short>(std::clamp<int64_t>(v, -32768, 32767)); };
  const auto extent = [](int64_t v) { return static_cast<unsigned short>(std::clamp<int64_t>(v, 0, 65535)); };
  return {coordinate(x), coordinate(y), extent(width), extent(height)};
}

}  // namespace

void FillBorder(VelmoorWindowHandle, VelmoorDeviceContext target, uint32_t background, const DestinationRect& dest) noexcept {
  x11::Connection& c = g_connection;
  if (!IsOurWindow(target)) return;
  const x11::Library& x = *c.x;
  const int64_t cw = c.clientWidth, ch = c.clientHeight;
  const int64_t left = std::clamp<int64_t>(dest.x, 0, cw), top = std::clamp<int64_t>(dest.y, 0, ch);
  const int64_t right = std::clamp<int64_t>(int64_t{dest.x} + dest.width, left, cw);
  const int64_t bottom = std::clamp<int64_t>(int64_t{dest.y} + dest.height, top, ch);
  // Only the bars are painted, so the image never flickers through the
  // background colour.
  XRectangle bars[4];
  int count = 0;
  if (top > 0) bars[count++] = Rectangle(0, 0, cw, top);
  if (bottom < ch) bars[count++] = Rectangle(0, bottom, cw, ch - bottom);
  if (left > 0) bars[count++] = Rectangle(0, top, left, bottom - top);
  if (right < cw) bars[count++] = Rectangle(right, top, cw - right, bottom - top);
  if (count == 0) return;
  x11::Guarded([&] {
    x.XSetForeground(c.display, c.gc, background & 0xFFFFFFu);
    x.XFillRectangles(c.display, c.window, c.gc, bars, count);
  });
}

bool CopyImage(VelmoorDeviceContext target, VelmoorDeviceContext source, int32_t width, int32_t height,
               const DestinationRect& dest) noexcept {
  x11::Connection& c = g_connection;
  if (!IsOurWindow(target)) return false;
  const x11::Library& x = *c.x;
  // Only what lands in the client area is sent: an unscaled image larger
  // than the window is cut at its edges.
  const int32_t destWidth = std::min(dest.width, std::max(c.clientWidth - std::max(dest.x, 0), 0));
  const int32_t destHeight = std::min(dest.height, std::max(c.clientHeight - std::max(dest.y, 0), 0));
  if (destWidth < 1 || destHeight < 1) return true;
  x11::StagingImage& s = c.staging;
  const uint64_t errorsBefore = c.protocolErrors;
  bool copied = false;
  const bool usable = x11::Guarded([&] {
    uint32_t* staging = nullptr;
    XImage* image = nullptr;
    try {
      UpdateSourceMaps(s, width, height, dest.width, dest.height);
      image = StagingFor(c, destWidth, destHeight, staging);
    } catch (...) {
      // Out of memory for the maps or the buffer.
      return;
    }
    if (image == nullptr || c.lost) return;
    const auto* pixels = static_cast<const uint32_t*>(source);
    const int32_t bandRows = std::max(kMinimumBandRows, (destHeight + kBandCount - 1) / kBandCount);
    for (int32_t top = 0; top < destHeight; top += bandRows) {
      const int32_t bottom = std::min(destHeight, top + bandRows);
      ScaleRows(pixels, static_cast<size_t>(width), staging, static_cast<size_t>(destWidth), destWidth,
                dest.width == width ? nullptr : s.columnMap.data(), s.rowMap.data(), top, bottom, s.wholeColumnFactor);
      const auto rows = static_cast<unsigned>(bottom - top);
      if (c.useShm) {
        x.XShmPutImage(c.display, c.window, c.gc, image, 0, top, dest.x, dest.y + top, static_cast<unsigned>(destWidth), rows, False);
      } else {
        x.XPutImage(c.display, c.window, c.gc, image, 0, top, dest.x, dest.y + top, static_cast<unsigned>(destWidth), rows);
      }
      // The last band goes with the XSync below.
      if (bottom < destHeight) x.XFlush(c.display);
    }
    // Once the server answers it has read every band: the staging image is
    // free again, and the window shows the frame.
    x.XSync(c.display, False);
    copied = true;
  });
  return usable && copied && c.protocolErrors == errorsBefore;
}

}  // namespace window_system
}  // namespace velmoor
