// The scene Operation record and the limits VelmoorGpu_RenderOperations
// holds it to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velmoor/gpu.h"

namespace velmoor {

using Operation = VelmoorOperation;

// Hosts pass arrays of these with a 24-byte stride; the layout is interface.
static_assert(sizeof(Operation) == 24);
static_assert(offsetof(Operation, kind) == 0);
static_assert(offsetof(Operation, count) == 4);
static_assert(offsetof(Operation, frame) == 8);
static_assert(offsetof(Operation, colorA) == 12);
static_assert(offsetof(Operation, colorB) == 16);
static_assert(offsetof(Operation, insertAt) == 20);

enum OperationKind : int32_t {
  kOpStarfield = VELMOOR_OP_STARFIELD,
  kOpParticles = VELMOOR_OP_PARTICLES,
  kOpSwarm = VELMOOR_OP_SWARM,
  kOpCubeField = VELMOOR_OP_CUBE_FIELD,
  kOpRectField = VELMOOR_OP_RECT_FIELD,
};

inline constexpr uint32_t kMaxOperations = 1024;
inline constexpr uint32_t kMaxOperationItems = 10000;
inline constexpr int32_t kMaxOperationFrame = 1'000'000;  // in either direction

}  // namespace velmoor
