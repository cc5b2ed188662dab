// The copy into the canvas: the image is scaled on the CPU by the portable
// rule of nearest_scale.h (the pixels GDI and X11 show) into a staging image
// the size of the destination rectangle, converted to RGBA in place and put
// into the canvas in one call. Only the bars around the image are filled.
#include "raster/window/present_wasm.h"

#include <algorithm>
#include <new>
#include <vector>

#include "raster/window/border_bars.h"
#include "raster/window/canvas_imports_wasm.h"
#include "raster/window/nearest_scale.h"
#include "raster/window/rgba_pixels.h"
#include "raster/window/window_state.h"
#include "raster/window/window_system.h"

namespace velmoor::window_system {
namespace {

struct Staging {
  std::vector<uint32_t> pixels;
  std::vector<int32_t> columnMap;
  std::vector<int32_t> rowMap;
  int32_t mapSourceWidth = 0, mapSourceHeight = 0, mapDestWidth = 0, mapDestHeight = 0;
  int32_t wholeColumnFactor = 0;
};

Staging g_staging;

// The maps of a sourceWidth x sourceHeight image scaled to destWidth x
// destHeight, made again only when one of the four changes. Throws
// std::bad_alloc.
void UpdateSourceMaps(Staging& s, int32_t sourceWidth, int32_t sourceHeight, int32_t destWidth, int32_t destHeight) {
  if (s.mapSourceWidth == sourceWidth && s.mapSourceHeight == sourceHeight && s.mapDestWidth == destWidth && s.mapDestHeight == destHeight)
    return;
  s.mapSourceWidth = 0;  // until both maps are made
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

bool IsOurWindow(VelmoorDeviceContext target) { return target != nullptr && target == g_windowState.window; }

}  // namespace

void ReleaseCanvasStaging() noexcept { g_staging = Staging{}; }

void FillBorder(VelmoorWindowHandle, VelmoorDeviceContext target, uint32_t background, const DestinationRect& dest) noexcept {
  if (!IsOurWindow(target)) return;
  const int32_t clientWidth = velmoor_canvas_client_width();
  const int32_t clientHeight = velmoor_canvas_client_height();
  const BorderBars bars = BarsAround(dest, clientWidth, clientHeight);
  for (int32_t i = 0; i < bars.count; ++i) {
    const DestinationRect& bar = bars.bars[static_cast<size_t>(i)];
    velmoor_canvas_fill_rect(bar.x, bar.y, bar.width, bar.height, background & 0xFFFFFFu);
  }
}

bool CopyImage(VelmoorDeviceContext target, VelmoorDeviceContext source, int32_t width, int32_t height,
               const DestinationRect& dest) noexcept {
  if (!IsOurWindow(target)) return false;
  const int32_t clientWidth = velmoor_canvas_client_width();
  const int32_t clientHeight = velmoor_canvas_client_height();
  if (clientWidth < 0 || clientHeight < 0) return false;
  // Only what lands in the client area is drawn: an unscaled image larger
  // than the canvas is cut at its edges.
  const int32_t destWidth = std::min(dest.width, std::max(clientWidth - std::max(dest.x, 0), 0));
  const int32_t destHeight = std::min(dest.height, std::max(clientHeight - std::max(dest.y, 0), 0));
  if (destWidth < 1 || destHeight < 1) return true;
  Staging& s = g_staging;
  try {
    UpdateSourceMaps(s, width, height, dest.width, dest.height);
    const size_t count = static_cast<size_t>(destWidth) * static_cast<size_t>(destHeight);
    if (s.pixels.size() < count) s.pixels.resize(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const auto* pixels = static_cast<const uint32_t*>(source);
  uint32_t* staging = s.pixels.data();
  ScaleRows(pixels, static_cast<size_t>(width), staging, static_cast<size_t>(destWidth), destWidth,
            dest.width == width ? nullptr : s.columnMap.data(), s.rowMap.data(), 0, destHeight, s.wholeColumnFactor);
  ConvertToRgbaInPlace(staging, static_cast<size_t>(destWidth) * static_cast<size_t>(destHeight));
  velmoor_canvas_put_image(reinterpret_cast<const uint8_t*>(staging), dest.x, dest.y, destWidth, destHeight);
  return true;
}

}  // namespace velmoor::window_system
