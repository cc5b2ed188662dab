// A cube-field Operation yields, as line commands, exactly the lines that
// VelmoorRaster's cube field puts into its line batch.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "gpu/operations/expand_operation.h"
#include "raster/scenes/raster_thread_context.h"
#include "raster/scenes/wireframe_scenes.h"

namespace {

TEST(CubeFieldOperation, LinesEqualTheCubeFieldBatch) {
  // The sizes reach up to 2147483647, the largest value of the int32_t the batch builder takes;
  // the expander gets the same size as uint32_t.
  const std::array<int32_t, 2> sizes[] = {
      {640, 480}, {111, 125}, {112, 126}, {1920, 1080}, {16384, 16384}, {1, 1}, {2147483647, 2147483647}};
  for (const auto [w, h] : sizes) {
    for (const int32_t frame : {0, 1, 359, 360, -1, -361, 1000000, -1000000}) {
      for (const int32_t count : {1, 37, 256}) {
        // A fresh batch for each combination keeps the points of earlier ones out of the
        // comparison. Twelve lines a cube make 3,072 lines for 256 cubes.
        velmoor::RasterThreadContext batch;
        ASSERT_EQ(velmoor::BuildCubeFieldBatch(batch, w, h, count, frame), 12 * count);
        std::vector<velmoor::DrawCommand> commands;
        ASSERT_TRUE(
            velmoor::ExpandOperation(commands, {4, count, frame, 0xFF336699u, 0, 0}, static_cast<uint32_t>(w), static_cast<uint32_t>(h)));
        ASSERT_EQ(commands.size(), static_cast<size_t>(12 * count));
        for (size_t i = 0; i < commands.size(); ++i) {
          const velmoor::DrawCommand& c = commands[i];
          const velmoor::BatchPoint from = batch.points[2 * i], to = batch.points[2 * i + 1];
          // The color went in as 0xFF336699 and must come out with its top byte cleared.
          ASSERT_TRUE(c.kind == 3 && c.x1 == from.x && c.y1 == from.y && c.x2 == to.x && c.y2 == to.y && c.color == 0x336699u &&
                      c.width == 1)
              << w << "x" << h << " frame " << frame << " line " << i << ": (" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2
              << "), batch (" << from.x << ", " << from.y << ") to (" << to.x << ", " << to.y << ")";
        }
      }
    }
  }
}

}  // namespace
