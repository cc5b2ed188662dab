// Nearest-neighbour scaling of the presented image: which source pixel each
// destination pixel shows. This is the rule GDI's StretchBlt follows in
// COLORONCOLOR mode (as the Windows build observes it under Wine), written
// down once so every window system shows the same pixels:
//
//   same size:   d
//   enlarging:   ((2d + 1) * source - 1) div (2 * dest)
//                (the destination pixel's centre, a tie going to the lower
//                source pixel)
//   shrinking,   columns: the last source column whose centre falls into d,
//                (2 * source * (d + 1) - dest) div (2 * dest); a destination
//                one column wide shows column source - 2 (0 for source 1)
//   shrinking,   rows: the first source row whose centre falls into d,
//                0 for d = 0, else (2 * source * d - dest) div (2 * dest) + 1
//
// with d the destination index from 0 and div the integer quotient.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmoor {

enum class ScaleAxis { kColumns, kRows };

// Source index shown at destination index `d` (0 <= d < destExtent), for
// extents of at least 1.
constexpr int32_t NearestSourceIndex(int64_t d, int64_t sourceExtent, int64_t destExtent, ScaleAxis axis) {
  if (destExtent == sourceExtent) return static_cast<int32_t>(d);
  if (destExtent > sourceExtent) return static_cast<int32_t>(((2 * d + 1) * sourceExtent - 1) / (2 * destExtent));
  if (axis == ScaleAxis::kColumns) {
    if (destExtent == 1) return static_cast<int32_t>(sourceExtent >= 2 ? sourceExtent - 2 : 0);
    return static_cast<int32_t>((2 * sourceExtent * (d + 1) - destExtent) / (2 * destExtent));
  }
  if (d == 0) return 0;
  return static_cast<int32_t>((2 * sourceExtent * d - destExtent) / (2 * destExtent) + 1);
}

// map[d] = NearestSourceIndex(d, ...) for every d < destExtent.
void FillSourceMap(int32_t* map, int32_t destExtent, int32_t sourceExtent, ScaleAxis axis) noexcept;

// Writes destination rows rowBegin..rowEnd - 1 of the scaled image: row y of
// `dest` (destStride pixels apart, columnMap's extent wide) is source row
// rowMap[y] taken through columnMap (null: the first destWidth columns
// unscaled). A row that repeats the row above it is copied from there.
// wholeFactor: WholeColumnFactor(columnMap, destWidth), which lets the
// common enlargements skip the map.
void ScaleRows(const uint32_t* source, size_t sourceStride, uint32_t* dest, size_t destStride, int32_t destWidth, const int32_t* columnMap,
               const int32_t* rowMap, int32_t rowBegin, int32_t rowEnd, int32_t wholeFactor = 0) noexcept;

// k when columnMap shows every source column exactly k times in order (an
// enlargement by a whole factor k >= 2), else 0.
int32_t WholeColumnFactor(const int32_t* columnMap, int32_t destWidth) noexcept;

}  // namespace velmoor
