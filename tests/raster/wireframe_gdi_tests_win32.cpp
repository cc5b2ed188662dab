// The wireframe scenes through GDI on memory device contexts: where the lines
// land, what is refused before any GDI call, and a PolyPolyline that fails.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "common/cube_projection.h"
#include "tests/support/dib_surface_win32.h"
#include "velmoor/raster.h"

namespace velmoor {
namespace {

using test::DibSurface;
using test::RecordingMetafile;

constexpr uint32_t kColor = 0xFF00C0A0u;  // the top byte is ignored
constexpr uint32_t kDrawn = 0x00C0A0u;

struct Line {
  int32_t x1, y1, x2, y2;
};

// What GDI draws for axis-parallel one-pixel lines: every pixel from the
// start up to but not including the end; nothing for zero length.
std::vector<uint32_t> AxisLineImage(int32_t width, int32_t height, const std::vector<Line>& lines) {
  std::vector<uint32_t> image(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  auto plot = [&](int32_t x, int32_t y) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      image[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = kDrawn;
  };
  for (const Line& l : lines) {
    const int32_t dx = l.x2 > l.x1 ? 1 : (l.x2 < l.x1 ? -1 : 0);
    const int32_t dy = l.y2 > l.y1 ? 1 : (l.y2 < l.y1 ? -1 : 0);
    for (int32_t x = l.x1, y = l.y1; x != l.x2 || y != l.y2; x += dx, y += dy) plot(x, y);
  }
  return image;
}

TEST(GridGdi, PixelsFollowTheLines) {
  struct Case {
    int32_t originX, originY, columns, rows, cellWidth, cellHeight;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      {5, 5, 2, 1, 10, 20, {{5, 5, 5, 25}, {15, 5, 15, 25}, {25, 5, 25, 25}, {5, 5, 25, 5}, {5, 25, 25, 25}}},
      // Clipped by the device context on every side.
      {-5,
       -3,
       5,
       4,
       10,
       9,
       {{-5, -3, -5, 33},
        {5, -3, 5, 33},
        {15, -3, 15, 33},
        {25, -3, 25, 33},
        {35, -3, 35, 33},
        {45, -3, 45, 33},
        {-5, -3, 45, -3},
        {-5, 6, 45, 6},
        {-5, 15, 45, 15},
        {-5, 24, 45, 24},
        {-5, 33, 45, 33}}},
      // Zero cells: two lines of length zero draw nothing, and that is success.
      {7, 7, 0, 0, 10, 10, {}},
      // Cells of width zero: the verticals coincide and the horizontals are empty.
      {3, 2, 2, 2, 0, 4, {{3, 2, 3, 10}}},
  };
  for (const Case& c : cases) {
    DibSurface surface(40, 30);
    ASSERT_TRUE(surface.ok());
    ASSERT_EQ(VelmoorRaster_Grid(surface.dc(), c.originX, c.originY, c.columns, c.rows, c.cellWidth, c.cellHeight, kColor), VELMOOR_OK);
    EXPECT_EQ(surface.Pixels(), AxisLineImage(40, 30, c.lines)) << c.columns << "x" << c.rows << " at " << c.originX << "," << c.originY;
  }
}

TEST(GridGdi, LargestGridDrawsOnAClippedSurface) {
  DibSurface surface(64, 48);
  ASSERT_EQ(VelmoorRaster_Grid(surface.dc(), 0, 0, 4096, 4096, 4, 3, kColor), VELMOOR_OK);
  EXPECT_EQ(surface.At(0, 0), kDrawn);
  EXPECT_EQ(surface.At(4, 1), kDrawn);
  EXPECT_EQ(surface.At(1, 3), kDrawn);
  EXPECT_EQ(surface.At(1, 1), 0u);
  EXPECT_EQ(surface.At(63, 47), 0u);
}

std::vector<Line> CubeLines(int32_t width, int32_t height, int32_t count, int32_t frame) {
  std::vector<Line> lines;
  for (int32_t i = 0; i < count; ++i) {
    const auto entry = ComputeCubeProjectionEntry(CubeAngleStep(frame), i % kCubeSpeeds, i % kCubeSizes);
    for (const CubeLine& l : CubeEdgeLines(entry, CubeCenterFor(i, width, height))) lines.push_back({l.x1, l.y1, l.x2, l.y2});
  }
  return lines;
}

TEST(CubeFieldGdi, FirstCubeAtFrameZero) {
  DibSurface surface(640, 480);
  ASSERT_EQ(VelmoorRaster_CubeField(surface.dc(), 640, 480, 1, 0, kColor), VELMOOR_OK);
  // At 0 degrees the edges along x are horizontal: (0,1), (2,3), (4,5), (6,7).
  const Line rows[] = {{15, 41, 95, 41}, {23, 104, 87, 104}, {30, 30, 80, 30}, {34, 73, 76, 73}};
  for (const Line& row : rows)
    for (int32_t x = row.x1; x < row.x2; ++x) EXPECT_EQ(surface.At(x, row.y1), kDrawn) << x << "," << row.y1;
  // Nothing outside the cube's box.
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x)
      if (x < 15 || x > 95 || y < 30 || y > 104) ASSERT_EQ(surface.At(x, y), 0u) << x << "," << y;
}

// GDI's own rule places the pixels between the ends of a slanted line; every
// line starts on its first point and nothing is drawn off the lines' boxes.
TEST(CubeFieldGdi, EveryCubeLandsWhereItsLinesSay) {
  const int32_t width = 1920, height = 1080, count = 256, frame = 123;
  DibSurface surface(width, height);
  ASSERT_EQ(VelmoorRaster_CubeField(surface.dc(), width, height, count, frame, kColor), VELMOOR_OK);
  const std::vector<Line> lines = CubeLines(width, height, count, frame);
  std::vector<uint8_t> covered(static_cast<size_t>(width) * height, 0);
  auto inside = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < width && y < height; };
  size_t starts = 0;
  for (const Line& l : lines) {
    // Cubes near the right and lower edges reach past the surface.
    if ((l.x1 != l.x2 || l.y1 != l.y2) && inside(l.x1, l.y1)) {
      EXPECT_EQ(surface.At(l.x1, l.y1), kDrawn) << l.x1 << "," << l.y1;
      ++starts;
    }
    for (int32_t y = std::min(l.y1, l.y2); y <= std::max(l.y1, l.y2); ++y)
      for (int32_t x = std::min(l.x1, l.x2); x <= std::max(l.x1, l.x2); ++x)
        if (inside(x, y)) covered[static_cast<size_t>(y) * width + x] = 1;
  }
  EXPECT_GT(starts, lines.size() / 2);
  const std::vector<uint32_t> pixels = surface.Pixels();
  size_t stray = 0;
  for (size_t i = 0; i < pixels.size(); ++i)
    if (pixels[i] != 0 && !covered[i]) ++stray;
  EXPECT_EQ(stray, 0u);
}

std::vector<uint32_t> CubeFieldImage(int32_t frame) {
  DibSurface surface(400, 300);
  EXPECT_EQ(VelmoorRaster_CubeField(surface.dc(), 400, 300, 40, frame, kColor), VELMOOR_OK);
  return surface.Pixels();
}

TEST(CubeFieldGdi, FrameRepeatsAfter360) {
  EXPECT_EQ(CubeFieldImage(360), CubeFieldImage(0));
  EXPECT_EQ(CubeFieldImage(-1), CubeFieldImage(359));
  EXPECT_NE(CubeFieldImage(1), CubeFieldImage(0));
}

// Each thread draws from its own batch, created at its first scene and
// released when it ends. The pen cache has no lock, so the threads take turns.
TEST(CubeFieldGdi, ThreadsDrawTheSameFromTheirOwnBatches) {
  const std::vector<uint32_t> expected = CubeFieldImage(77);
  for (int t = 0; t < 4; ++t) {
    std::vector<uint32_t> drawn;
    std::thread([&] {
      drawn = CubeFieldImage(77);
      DibSurface grid(40, 30);
      EXPECT_EQ(VelmoorRaster_Grid(grid.dc(), 5, 5, 2, 1, 10, 20, kColor), VELMOOR_OK);
    }).join();
    EXPECT_EQ(drawn, expected) << "thread " << t;
  }
}

// Refused calls and empty scenes make no GDI call at all: the recording
// metafile stays empty.
TEST(WireframeGdi, RefusedCallsAndEmptyScenesTouchNoDeviceContext) {
  const UINT empty = RecordingMetafile::EmptySize();
  struct GridCase {
    int32_t columns, rows, cellWidth, cellHeight;
    uint32_t result;
  };
  const GridCase grids[] = {{-1, 1, 1, 1, 1}, {1, -1, 1, 1, 1}, {4097, 1, 1, 1, 1}, {1, 4097, 1, 1, 1}, {1, 1, -1, 1, 1}, {1, 1, 1, -1, 1}};
  for (const GridCase& c : grids) {
    RecordingMetafile metafile;
    EXPECT_EQ(VelmoorRaster_Grid(metafile.dc(), 0, 0, c.columns, c.rows, c.cellWidth, c.cellHeight, kColor), c.result);
    EXPECT_EQ(metafile.CloseAndMeasure(), empty) << c.columns << "x" << c.rows << " cells " << c.cellWidth << "x" << c.cellHeight;
  }
  struct CubeCase {
    int32_t width, height, count;
    uint32_t result;
  };
  const CubeCase cubes[] = {{0, 480, 1, 1}, {640, 0, 1, 1}, {640, 480, 257, 1}, {640, 480, -1, 1}, {640, 480, 0, 0}};
  for (const CubeCase& c : cubes) {
    RecordingMetafile metafile;
    EXPECT_EQ(VelmoorRaster_CubeField(metafile.dc(), c.width, c.height, c.count, 0, kColor), c.result);
    EXPECT_EQ(metafile.CloseAndMeasure(), empty) << c.width << "x" << c.height << " count " << c.count;
  }
  EXPECT_EQ(VelmoorRaster_Grid(nullptr, 0, 0, 1, 1, 1, 1, kColor), 1u);
  EXPECT_EQ(VelmoorRaster_CubeField(nullptr, 640, 480, 1, 0, kColor), 1u);
  EXPECT_EQ(VelmoorRaster_CubeField(nullptr, 640, 480, 0, 0, kColor), 1u);
}

// The metafile DC accepts the pen but refuses PolyPolyline; the scene then
// reports VELMOOR_INVALID_ARGUMENT and the device context holds its own pen again.
TEST(WireframeGdi, FailedPolyPolylineReportsInvalidArgumentAndRestoresThePen) {
  const UINT empty = RecordingMetafile::EmptySize();
  HPEN own = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
  for (int scene = 0; scene < 2; ++scene) {
    const char* name = scene == 0 ? "grid" : "cube field";
    RecordingMetafile metafile;
    ASSERT_NE(SelectObject(metafile.dc(), own), nullptr);
    const uint32_t result = scene == 0 ? VelmoorRaster_Grid(metafile.dc(), 0, 0, 2, 2, 5, 5, kColor)
                                       : VelmoorRaster_CubeField(metafile.dc(), 640, 480, 3, 0, kColor);
    EXPECT_EQ(result, 1u) << name;
    EXPECT_EQ(SelectObject(metafile.dc(), GetStockObject(BLACK_PEN)), own) << name;
    // The selections were recorded, so an untouched recording above really means no call.
    EXPECT_GT(metafile.CloseAndMeasure(), empty) << name;
  }
  DeleteObject(own);
}

TEST(WireframeGdi, DrawingRestoresThePreviousPen) {
  DibSurface surface(50, 50);
  HPEN own = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
  HGDIOBJ original = SelectObject(surface.dc(), own);
  ASSERT_EQ(VelmoorRaster_Grid(surface.dc(), 0, 0, 3, 3, 7, 7, kColor), VELMOOR_OK);
  EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_PEN), own);
  ASSERT_EQ(VelmoorRaster_CubeField(surface.dc(), 50, 50, 2, 9, kColor), VELMOOR_OK);
  EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_PEN), own);
  SelectObject(surface.dc(), original);
  DeleteObject(own);
}

// Stars go into the pixel buffer, cubes through the device context; the
// first non-zero result is passed on and stops the cubes.
TEST(StarfieldCubeField, StarsThenCubes) {
  const int32_t width = 320, height = 200;
  const size_t size = static_cast<size_t>(width) * height;
  std::vector<uint32_t> stars(size, 0);
  ASSERT_EQ(VelmoorRaster_Starfield(stars.data(), width, height, 500, 9, 0xFFFFFF, 0x000020, 1), VELMOOR_OK);
  DibSurface cubesAlone(width, height);
  ASSERT_EQ(VelmoorRaster_CubeField(cubesAlone.dc(), width, height, 20, 4, kColor), VELMOOR_OK);
  const std::vector<uint32_t> untouched(size, 0x00ABCDEFu);

  struct Case {
    const char* what;
    bool nullDc;
    uint32_t starCount;
    int32_t cubeCount;
    uint32_t result;
    bool starsDrawn, cubesDrawn;
  };
  const Case cases[] = {
      {"both", false, 500, 20, VELMOOR_OK, true, true},
      {"star count refused", false, 10001, 20, VELMOOR_INVALID_ARGUMENT, false, false},
      {"null dc", true, 500, 20, VELMOOR_INVALID_ARGUMENT, true, false},
      {"cube count refused", false, 500, 257, VELMOOR_INVALID_ARGUMENT, true, false},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> pixels = untouched;
    DibSurface surface(width, height);
    EXPECT_EQ(VelmoorRaster_StarfieldCubeField(pixels.data(), c.nullDc ? nullptr : surface.dc(), width, height, c.starCount, 9, 0xFFFFFF,
                                               c.cubeCount, 4, kColor, 0x000020, 1),
              c.result)
        << c.what;
    EXPECT_EQ(pixels, c.starsDrawn ? stars : untouched) << c.what;
    EXPECT_EQ(surface.Pixels(), c.cubesDrawn ? cubesAlone.Pixels() : std::vector<uint32_t>(size, 0)) << c.what;
  }
}

}  // namespace
}  // namespace velmoor
