// VelmoorRaster_RenderGdiCommands on a memory device context: its checks,
// the clear, each kind through GDI, the stop at an unsupported kind and the
// device context's state after every command.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "tests/support/dib_surface_win32.h"
#include "velmoor/raster.h"

namespace velmoor {
namespace {

using test::DibSurface;
using test::RecordingMetafile;

// None of the colours drawn or cleared with in the tests that use this value equals it, so a pixel
// that still holds it was not touched. Its top byte is 0 because pixels are compared as read back
// without one.
constexpr uint32_t kSentinel = 0x00ABCDEFu;

// For a rectangle the third and fourth numbers are extents, not a second corner: Rect(2, 3, 4, 5)
// covers x 2..5 and y 3..7. The trailing 0 is the pen width, which LineCmd sets.
VelmoorDrawCommand Rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) { return {VELMOOR_DRAW_RECT, x, y, w, h, color, 0}; }
VelmoorDrawCommand Disc(int32_t x, int32_t y, int32_t d, uint32_t color) { return {VELMOOR_DRAW_DISC, x, y, d, 0, color, 0}; }
// Here x2 and y2 are the end point itself, unlike the extents a rectangle passes in the same two
// fields.
VelmoorDrawCommand LineCmd(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color, int32_t width) {
  return {VELMOOR_DRAW_LINE, x1, y1, x2, y2, color, width};
}

TEST(GdiCommands, RefusedArgumentsDrawNothing) {
  // One element is enough although larger sizes are passed: drawing goes to the device context,
  // and this pointer just has to be non-null.
  uint32_t pixels[1] = {0};
  DibSurface surface(8, 8, kSentinel);
  const VelmoorDrawCommand cmds[1] = {Rect(0, 0, 8, 8, 0x112233)};
  struct Case {
    uint32_t* pixels;
    int32_t width, height;
    HDC dc;
    const VelmoorDrawCommand* cmds;
    int32_t count;
  };
  // Each row spoils one argument of an otherwise valid call, so a refusal can be put down to that
  // argument.
  const Case cases[] = {
      {nullptr, 8, 8, surface.dc(), cmds, 1},
      {pixels, 0, 8, surface.dc(), cmds, 1},
      {pixels, 8, 0, surface.dc(), cmds, 1},
      {pixels, -8, 8, surface.dc(), cmds, 1},
      {pixels, 16385, 8, surface.dc(), cmds, 1},
      {pixels, 8, 16385, surface.dc(), cmds, 1},
      {pixels, 8, 8, nullptr, cmds, 1},
      {pixels, 8, 8, surface.dc(), nullptr, 1},
      {pixels, 8, 8, surface.dc(), cmds, -1},
      {pixels, 8, 8, surface.dc(), cmds, 1'000'001},
      {pixels, 8, 8, surface.dc(), cmds, INT32_MIN},
  };
  for (const Case& c : cases) {
    // Clear is on, with a colour other than the sentinel, so a clear that ran ahead of the checks
    // would show in the pixels below.
    EXPECT_EQ(VelmoorRaster_RenderGdiCommands(c.pixels, c.width, c.height, c.dc, c.cmds, c.count, 0x445566, 1), VELMOOR_INVALID_ARGUMENT)
        << c.width << "x" << c.height << " count " << c.count;
  }
  EXPECT_EQ(surface.Pixels(), std::vector<uint32_t>(64, kSentinel));
  EXPECT_EQ(pixels[0], 0u);
  // Nor is any GDI call made on a refusal.
  const UINT empty = RecordingMetafile::EmptySize();
  // A metafile records the calls made on it, so it also catches those that change no pixel, such
  // as selecting a pen. Its size must equal that of an empty one.
  RecordingMetafile metafile;
  EXPECT_EQ(VelmoorRaster_RenderGdiCommands(pixels, 16385, 8, metafile.dc(), cmds, 1, 0, 1), VELMOOR_INVALID_ARGUMENT);
  EXPECT_EQ(metafile.CloseAndMeasure(), empty);
}

TEST(GdiCommands, LargestCountPassesTheChecks) {
  // All one million commands have kind 0, so the list stops at the first;
  // the clear shows the checks passed.
  std::vector<VelmoorDrawCommand> cmds(1'000'000);
  uint32_t pixels[1] = {0};
  DibSurface surface(4, 4, kSentinel);
  // An unsupported kind and a refused count return the same code, so the result alone cannot tell
  // them apart; the pixels decide.
  EXPECT_EQ(VelmoorRaster_RenderGdiCommands(pixels, 4, 4, surface.dc(), cmds.data(), 1'000'000, 0x000102, 1), VELMOOR_INVALID_ARGUMENT);
  EXPECT_EQ(surface.Pixels(), std::vector<uint32_t>(16, 0x000102u));
}

TEST(GdiCommands, ClearFillsOnlyTheGivenArea) {
  uint32_t pixels[1] = {0};
  DibSurface surface(20, 10, kSentinel);
  const VelmoorDrawCommand unused[1] = {Rect(0, 0, 1, 1, 0)};
  // A count of 0 is valid and still clears. The 12 x 6 size, not the surface's 20 x 10, bounds the
  // fill, and the colour's top byte is dropped.
  ASSERT_EQ(VelmoorRaster_RenderGdiCommands(pixels, 12, 6, surface.dc(), unused, 0, 0xFF123456u, 1), VELMOOR_OK);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 20; ++x) EXPECT_EQ(surface.At(x, y), (x < 12 && y < 6) ? 0x123456u : kSentinel) << x << "," << y;
  // Without clear nothing changes; pixels is never written.
  ASSERT_EQ(VelmoorRaster_RenderGdiCommands(pixels, 20, 10, surface.dc(), unused, 0, 0, 0), VELMOOR_OK);
  // This corner lay outside the first clear, so it would have turned 0 had the second call
  // cleared.
  EXPECT_EQ(surface.At(19, 9), kSentinel);
  EXPECT_EQ(pixels[0], 0u);
}

TEST(GdiCommands, EachKindDrawsThroughGdi) {
  uint32_t pixels[1] = {0};
  DibSurface surface(40, 40);
  const VelmoorDrawCommand cmds[] = {
      Rect(2, 3, 4, 5, 0xFF0000FFu),       // x 2..5, y 3..7
      Disc(20, 20, 11, 0x00FF00),          // box 20..30
      LineCmd(1, 35, 9, 35, 0xFFFFFF, 1),  // x 1..8 on row 35, end excluded
      LineCmd(20, 5, 30, 5, 0x808080, 3),  // three rows thick
  };
  ASSERT_EQ(VelmoorRaster_RenderGdiCommands(pixels, 40, 40, surface.dc(), cmds, 4, 0, 1), VELMOOR_OK);
  // The window takes in a margin around the rectangle, so an outline or an included right or
  // bottom edge (column 6, row 8) would fail.
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(surface.At(x, y), (x >= 2 && x < 6 && y >= 3 && y < 8) ? 0xFFu : 0u) << x << "," << y;
  EXPECT_EQ(surface.At(25, 25), 0x00FF00u);
  EXPECT_EQ(surface.At(20, 20), 0u);  // the square's corners are outside the disc
  EXPECT_EQ(surface.At(30, 30), 0u);
  // Columns 19 and 31 lie just outside the disc's box of 20 + 11 columns.
  for (int32_t y = 18; y < 33; ++y) {
    EXPECT_EQ(surface.At(19, y), 0u);
    EXPECT_EQ(surface.At(31, y), 0u);
  }
  for (int32_t x = 0; x < 12; ++x) EXPECT_EQ(surface.At(x, 35), (x >= 1 && x < 9) ? 0xFFFFFFu : 0u) << x;
  // A pen three wide is centred on the line, so row 5 spreads to rows 4 to 6.
  EXPECT_EQ(surface.At(25, 4), 0x808080u);
  EXPECT_EQ(surface.At(25, 5), 0x808080u);
  EXPECT_EQ(surface.At(25, 6), 0x808080u);
  EXPECT_EQ(surface.At(25, 8), 0u);
}

TEST(GdiCommands, UnsupportedKindStopsTheList) {
  uint32_t pixels[1] = {0};
  DibSurface surface(10, 10);
  VelmoorDrawCommand cmds[] = {Rect(0, 0, 2, 2, 0x0000FF), Rect(4, 4, 2, 2, 0x00FF00), Rect(8, 8, 2, 2, 0xFF0000)};
  cmds[1].kind = 7;
  // Kinds are checked as the list is walked, not beforehand: the clear and the first rectangle
  // stay although the call reports an error, and the third is not reached.
  EXPECT_EQ(VelmoorRaster_RenderGdiCommands(pixels, 10, 10, surface.dc(), cmds, 3, 0x010101, 1), VELMOOR_INVALID_ARGUMENT);
  EXPECT_EQ(surface.At(0, 0), 0x0000FFu);
  EXPECT_EQ(surface.At(4, 4), 0x010101u);
  EXPECT_EQ(surface.At(8, 8), 0x010101u);
}

// Extents that would overflow right = x1 + x2 are pinned to the 32-bit range.
TEST(GdiCommands, HugeExtentsArePinnedNotWrapped) {
  uint32_t pixels[1] = {0};
  DibSurface surface(8, 8);
  // 3 + INT32_MAX is 2147483650, which would wrap to -2147483646 and put the right edge left of
  // x1. Pinned, the rectangle runs from (3, 4) to the surface's far corner.
  const VelmoorDrawCommand cmds[] = {Rect(3, 4, INT32_MAX, INT32_MAX, 0x0000FF)};
  ASSERT_EQ(VelmoorRaster_RenderGdiCommands(pixels, 8, 8, surface.dc(), cmds, 1, 0, 1), VELMOOR_OK);
  EXPECT_EQ(surface.At(2, 4), 0u);
  EXPECT_EQ(surface.At(3, 4), 0xFFu);
  EXPECT_EQ(surface.At(7, 7), 0xFFu);
}

TEST(GdiCommands, PenBrushAndPositionAfterEachCommand) {
  uint32_t pixels[1] = {0};
  DibSurface surface(30, 30);
  HPEN ownPen = CreatePen(PS_SOLID, 1, RGB(1, 1, 1));
  HBRUSH ownBrush = CreateSolidBrush(RGB(2, 2, 2));
  HGDIOBJ oldPen = SelectObject(surface.dc(), ownPen);
  HGDIOBJ oldBrush = SelectObject(surface.dc(), ownBrush);
  struct Case {
    VelmoorDrawCommand cmd;
    POINT position;
  };
  // A rectangle or disc must leave the current position at the (3, 4) set before the call, while a
  // line leaves it at its end point.
  const Case cases[] = {
      {Rect(1, 1, 5, 5, 0x00FF00), {3, 4}},
      {Disc(10, 10, 8, 0xFF0000), {3, 4}},
      {LineCmd(2, 20, 25, 22, 0x0000FF, 2), {25, 22}},
  };
  for (const Case& c : cases) {
    MoveToEx(surface.dc(), 3, 4, nullptr);
    ASSERT_EQ(VelmoorRaster_RenderGdiCommands(pixels, 30, 30, surface.dc(), &c.cmd, 1, 0, 0), VELMOOR_OK);
    // Handles are compared, so an equal-looking pen or brush left selected by the call would still
    // fail.
    EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_PEN), ownPen) << "kind " << c.cmd.kind;
    EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_BRUSH), ownBrush) << "kind " << c.cmd.kind;
    POINT at{};
    GetCurrentPositionEx(surface.dc(), &at);
    EXPECT_EQ(at.x, c.position.x) << "kind " << c.cmd.kind;
    EXPECT_EQ(at.y, c.position.y) << "kind " << c.cmd.kind;
  }
  // The original objects go back first, because GDI objects must not be deleted while selected
  // into a device context.
  SelectObject(surface.dc(), oldPen);
  SelectObject(surface.dc(), oldBrush);
  DeleteObject(ownPen);
  DeleteObject(ownBrush);
}

}  // namespace
}  // namespace velmoor
