// Per-call GPU scoring of tag masks, provided by each backend
// (tag_scorer_backend_<backend>.cpp). Every object it makes is released
// before it returns; nothing is shared with other calls or with the render
// context.
#pragma once

#include <cstdint>

namespace velmoor {

// Writes popcount(mask & query) for each of `count` (>= 1) masks to scores,
// only on success. Returns VELMOOR_OK, VELMOOR_NO_ADAPTER or
// VELMOOR_GPU_FAILURE (a GPU or compiler step failed).
uint32_t ScoreTagsOnGpu(const uint64_t* masks, uint32_t count, uint64_t query, uint32_t* scores);

}  // namespace velmoor
