/*
 * Renders panels and arranges them in titled rows on one sheet. ComposeSheet first sizes the sheet
 * from the row count and the widest row, then moves a top and left position from cell to cell,
 * drawing each title, picture and border. Blit and Frame do no clipping, so they depend on that
 * size covering every cell.
 */
#include <algorithm>
#include <cstddef>

#include "examples/gallery/gallery.h"

namespace gallery {

namespace {

constexpr int32_t kMargin = 16;
constexpr int32_t kGap = 12;
constexpr int32_t kRowTitleHeight = 30;
constexpr int32_t kPanelTitleHeight = 20;
constexpr uint32_t kPaper = 0x202428;
constexpr uint32_t kInk = 0xE8E8E8;
constexpr uint32_t kDim = 0xA0A8B0;
constexpr uint32_t kFailed = 0xC0392B;

void Blit(Image& sheet, const Image& panel, int32_t left, int32_t top) {
  for (int32_t y = 0; y < panel.height; ++y) {
    std::copy_n(panel.pixels.begin() + static_cast<ptrdiff_t>(y) * panel.width, panel.width,
                sheet.pixels.begin() + static_cast<ptrdiff_t>(top + y) * sheet.width + left);
  }
}

// The border lies one pixel outside the w x h area and so covers no panel pixels. The caller must
// leave that pixel free on all four sides, which kMargin, kGap and the title heights do.
void Frame(Image& sheet, int32_t left, int32_t top, int32_t w, int32_t h, uint32_t color) {
  for (int32_t x = left - 1; x <= left + w; ++x) {
    sheet.pixels[static_cast<size_t>(top - 1) * sheet.width + x] = color;
    sheet.pixels[static_cast<size_t>(top + h) * sheet.width + x] = color;
  }
  for (int32_t y = top - 1; y <= top + h; ++y) {
    sheet.pixels[static_cast<size_t>(y) * sheet.width + left - 1] = color;
    sheet.pixels[static_cast<size_t>(y) * sheet.width + left + w] = color;
  }
}

Image FailedPanel() {
  Image panel(kPanelWidth, kPanelHeight, 0);
  for (int32_t i = 0; i < std::min(kPanelWidth, kPanelHeight); ++i) {
    // Stretches the diagonal over the wider side: row 239 gives 239 * 320 / 240 = 318, where the
    // bound on x + t keeps columns 318 and 319 and drops 320.
    const int32_t x = i * kPanelWidth / kPanelHeight;
    for (int32_t t = 0; t < 3 && x + t < kPanelWidth; ++t) {
      panel.pixels[static_cast<size_t>(i) * kPanelWidth + x + t] = kFailed;
      panel.pixels[static_cast<size_t>(kPanelHeight - 1 - i) * kPanelWidth + x + t] = kFailed;
    }
  }
  return panel;
}

}  // namespace

Image ComposeSheet(const std::vector<PanelRow>& rows, int* failures) {
  // Starting at 1 keeps columns - 1 from wrapping around when there are no rows or no panels.
  size_t columns = 1;
  for (const PanelRow& row : rows) columns = std::max(columns, row.panels.size());
  const int32_t cellHeight = kPanelTitleHeight + kPanelHeight;
  // Five columns give 32 + 5 * 320 + 4 * 12 = 1680 pixels across; two rows give 16 + 2 * (30 + 260
  // + 12) + 16 = 636 down.
  const auto width = static_cast<int32_t>(2 * kMargin + columns * kPanelWidth + (columns - 1) * kGap);
  const auto height = static_cast<int32_t>(kMargin + rows.size() * (kRowTitleHeight + cellHeight + kGap) + kMargin);
  Image sheet(width, height, kPaper);
  *failures = 0;
  int32_t top = kMargin;
  for (const PanelRow& row : rows) {
    DrawText(sheet, kMargin, top + 4, row.title, kInk, 3);
    top += kRowTitleHeight;
    int32_t left = kMargin;
    for (const Panel& panel : row.panels) {
      Image image(kPanelWidth, kPanelHeight, 0);
      const bool ok = panel.render(image) == 0;
      if (!ok) ++*failures;
      DrawText(sheet, left, top + 3, panel.title, ok ? kDim : kFailed, 2);
      // Whatever a failed render left in image is dropped in favour of the cross.
      Blit(sheet, ok ? image : FailedPanel(), left, top + kPanelTitleHeight);
      Frame(sheet, left, top + kPanelTitleHeight, kPanelWidth, kPanelHeight, 0x505860);
      left += kPanelWidth + kGap;
    }
    top += cellHeight + kGap;
  }
  return sheet;
}

}  // namespace gallery
