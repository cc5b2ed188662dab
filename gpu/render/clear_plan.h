// Splitting the clear pass into dispatches that stay under the per-dimension
// group limit of one dispatch (65,535 groups of 256 threads = 16,776,960 pixels).
#pragma once

#include <algorithm>
#include <cstdint>

namespace velmoor {

inline constexpr uint32_t kMaxGroupsPerDispatch = 65535;

struct DispatchSlice {
  uint64_t first;   // first element of the slice
  uint32_t count;   // elements in the slice
  uint32_t groups;  // thread groups to dispatch for it
};

// Number of slices needed for `elements` with groups of `groupSize` threads.
constexpr uint32_t DispatchSliceCount(uint64_t elements, uint32_t groupSize) {
  const uint64_t perSlice = uint64_t{kMaxGroupsPerDispatch} * groupSize;
  return static_cast<uint32_t>((elements + perSlice - 1) / perSlice);
}

// Slice `index` of `elements`: every slice but the last holds the full
// kMaxGroupsPerDispatch x groupSize elements.
constexpr DispatchSlice DispatchSliceAt(uint64_t elements, uint32_t groupSize, uint32_t index) {
  const uint64_t perSlice = uint64_t{kMaxGroupsPerDispatch} * groupSize;
  const uint64_t first = perSlice * index;
  const uint64_t count = std::min<uint64_t>(perSlice, elements - first);
  return {first, static_cast<uint32_t>(count), static_cast<uint32_t>((count + groupSize - 1) / groupSize)};
}

}  // namespace velmoor
