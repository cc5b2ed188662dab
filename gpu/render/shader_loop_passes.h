// What one command costs the GPU thread of draw_main that draws it: the
// pixels it visits, and how many loop passes it makes counted the way a SIMD
// device runs it.
//
// Pixels visited: a rectangle's or disc's loops run over its box clipped to
// the surface; a line's visit the whole (2 radius + 1)^2 square of every one
// of its steps + 1 points, on the surface or not.
//
// Loop passes: lanes run in lock step: a loop that control reaches
// makes passes until none of its lanes is left in it, at least one even when
// no lane entered it, and every pass runs its whole body (the inner loops
// included) with the lanes that have left masked off. A loop of n iterations
// thus makes n + 1 passes, and each of them reaches the loops in its body.
//
// A device that ends an invocation's loops after a fixed number of passes,
// shared by all loops and by the lanes of its group, draws a command
// completely only while its group stays within that number. Every pass of a
// group is one of the passes some lane would make alone, or one that every
// lane alone makes too, so a group makes at most the sum of its commands'
// counts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/draw_command.h"
#include "gpu/render/shader_arithmetic.h"

namespace velmoor {

inline constexpr uint64_t kUncountablePasses = std::numeric_limits<uint64_t>::max();

namespace loop_pass_detail {

// Passes of each of the three kind sections when no lane takes it: the outer
// loop's one pass reaching the inner loop (and, for lines, its inner one).
inline constexpr uint64_t kIdleRectSection = 2;
inline constexpr uint64_t kIdleDiscSection = 2;
inline constexpr uint64_t kIdleLineSection = 3;

// max(0, first) .. min(limit, end) as a count, end already wrapped.
constexpr uint64_t ClippedCount(int32_t first, int32_t end, uint32_t limit) {
  const int32_t from = std::max(0, first);
  const int32_t to = std::min(static_cast<int32_t>(limit), end);
  return to > from ? static_cast<uint64_t>(to - from) : 0;
}

// Rows of columns: every row pass reaches the column loop, which makes
// columns + 1 passes; the final row pass reaches it once more.
constexpr uint64_t RowColumnSection(uint64_t rows, uint64_t columns) { return rows * (columns + 2) + 2; }

}  // namespace loop_pass_detail

// The pixels draw_main's thread visits for `c` on a w x h surface, written
// or not; kUncountablePasses for a line that never ends.
constexpr uint64_t ShaderPixelVisits(const DrawCommand& c, uint32_t w, uint32_t h) {
  namespace detail = loop_pass_detail;
  if (c.kind == kDrawRect || c.kind == kDrawDisc) {
    const int32_t height = c.kind == kDrawRect ? c.y2 : c.x2;
    return detail::ClippedCount(c.y1, WrapAdd(c.y1, height), h) * detail::ClippedCount(c.x1, WrapAdd(c.x1, c.x2), w);
  }
  if (c.kind != kDrawLine) return 0;
  const int32_t steps = std::max(WrapAbs(WrapSub(c.x2, c.x1)), WrapAbs(WrapSub(c.y2, c.y1)));
  if (steps == std::numeric_limits<int32_t>::max()) return kUncountablePasses;
  if (steps <= 0) return steps == 0 ? 1 : 0;
  const uint64_t side = 2 * uint64_t(std::max(0, c.width / 2)) + 1;  // below 2^31
  const uint64_t square = side * side;                               // below 2^62
  const uint64_t points = uint64_t(steps) + 1;                       // at most 2^31
  return square > kUncountablePasses / points ? kUncountablePasses : square * points;
}

// The passes of a lane group in which `c` is the only command, on a w x h
// surface; kUncountablePasses when they exceed 64 bits or never end (a line
// whose steps are the largest int wraps its counter around).
constexpr uint64_t ShaderLoopPasses(const DrawCommand& c, uint32_t w, uint32_t h) {
  namespace detail = loop_pass_detail;
  const uint64_t idle = detail::kIdleRectSection + detail::kIdleDiscSection + detail::kIdleLineSection;
  if (c.kind == kDrawRect || c.kind == kDrawDisc) {
    // One path for both, so mixed lists do not mispredict between them: a
    // disc's rows span its diameter, and both sections idle alike.
    static_assert(detail::kIdleRectSection == detail::kIdleDiscSection);
    const int32_t height = c.kind == kDrawRect ? c.y2 : c.x2;
    const uint64_t rows = detail::ClippedCount(c.y1, WrapAdd(c.y1, height), h);
    const uint64_t columns = detail::ClippedCount(c.x1, WrapAdd(c.x1, c.x2), w);
    return idle - detail::kIdleRectSection + detail::RowColumnSection(rows, columns);
  }
  if (c.kind != kDrawLine) return idle;
  const int32_t steps = std::max(WrapAbs(WrapSub(c.x2, c.x1)), WrapAbs(WrapSub(c.y2, c.y1)));
  if (steps == std::numeric_limits<int32_t>::max()) return kUncountablePasses;
  // steps is negative only when both distances are the most negative int:
  // the loop ends at once. steps 0 draws one pixel with no loop.
  const uint64_t points = steps > 0 ? uint64_t(steps) + 1 : 0;
  const uint64_t side = 2 * uint64_t(std::max(0, c.width / 2)) + 1;
  // Per point: the point's own pass, side + 1 passes of the row loop, each
  // reaching the column loop (side + 1 passes, then 1 more).
  const uint64_t perPoint = 1 + (side + 1) * (side + 1) + 1;
  // points < 2^31, so below 2^32 passes per point the product fits.
  if (perPoint >> 32 != 0 && points != 0 && perPoint > (kUncountablePasses - idle) / points) return kUncountablePasses;
  return idle + points * perPoint;
}

}  // namespace velmoor
