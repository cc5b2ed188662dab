// Drawing a surface larger than one shader view of the pixel buffer can
// cover, in bands of whole rows. Each band is drawn with the view starting at
// its top row, the frame height set to its row count, and every command moved
// up by the band's top so the shader's own clipping keeps exactly the band's
// part of what the command draws on the whole surface, with the shader's
// 32-bit wrapping arithmetic reproduced.
#pragma once

#include <algorithm>
#include <cstdint>

#include "common/draw_command.h"
#include "gpu/render/shader_arithmetic.h"

namespace velmoor {

// Band heights are multiples of this, so every band starts at a byte offset
// that is a multiple of 256 (the largest offset alignment a device may ask).
inline constexpr uint32_t kBandRowGranule = 64;

struct BandPlan {
  uint32_t rowsPerBand;  // rows of every band but the last
  uint32_t count;        // 0 when even one granule of rows exceeds the view
};

constexpr BandPlan PlanBands(uint32_t width, uint32_t height, uint64_t maxViewBytes) {
  const uint64_t rowBytes = uint64_t{width} * 4;
  if (rowBytes * height <= maxViewBytes) return {height, 1};
  const uint64_t rows = maxViewBytes / rowBytes / kBandRowGranule * kBandRowGranule;
  if (rows == 0) return {0, 0};
  return {static_cast<uint32_t>(rows), static_cast<uint32_t>((height + rows - 1) / rows)};
}

// The command as drawn into the band whose first row is `top` of a surface
// `surfaceHeight` rows high. False when no command can say it: a disc whose
// top lies within `top` rows of the most negative 32-bit value and that still
// reaches the band (moving it would wrap its row range around).
constexpr bool MoveCommandIntoBand(const DrawCommand& in, uint32_t top, uint32_t surfaceHeight, DrawCommand& out) {
  const int32_t shift = static_cast<int32_t>(top);
  const int32_t h = static_cast<int32_t>(surfaceHeight);
  out = in;
  switch (in.kind) {
    case kDrawRect: {
      // Rows are [max(0, y1), min(h, y1 + y2)); restate them as a small range.
      const int32_t first = std::max(0, in.y1);
      const int32_t end = std::min(h, WrapAdd(in.y1, in.y2));
      if (end <= first) {
        out.kind = 0;
        return true;
      }
      out.y1 = first - shift;
      out.y2 = end - first;
      return true;
    }
    case kDrawDisc: {
      // y1 also places the centre, so it must move by exactly `top`.
      const int32_t first = std::max(0, in.y1);
      const int32_t end = std::min(h, WrapAdd(in.y1, in.x2));
      if (end <= first || end <= shift) {
        out.kind = 0;
        return true;
      }
      if (int64_t{in.y1} - shift < INT32_MIN) return false;
      out.y1 = in.y1 - shift;
      return true;
    }
    case kDrawLine:
      // Every row the line touches moves by the same amount, wrapping included.
      out.y1 = WrapSub(in.y1, shift);
      out.y2 = WrapSub(in.y2, shift);
      return true;
    default:
      return true;  // draws nothing anywhere
  }
}

// Whether every band after the first (which starts at row 0 and needs no
// move) can say what the command draws in it.
constexpr bool MovesIntoEveryBand(const DrawCommand& c, const BandPlan& plan, uint32_t surfaceHeight) {
  if (c.kind != kDrawDisc) return true;  // only a disc can fail to move
  DrawCommand moved{};
  for (uint32_t band = 1; band < plan.count; ++band)
    if (!MoveCommandIntoBand(c, band * plan.rowsPerBand, surfaceHeight, moved)) return false;
  return true;
}

}  // namespace velmoor
