// Turning one scene Operation into Draw commands: the same items, positions,
// sizes and colours as VelmoorRaster's scene of that kind.
#pragma once

#include <cstdint>
#include <vector>

#include "common/cube_projection.h"
#include "common/draw_command.h"
#include "gpu/operations/operation.h"

namespace velmoor {

// Commands an accepted Operation appends: 12 per cube, one per other item.
// A negative count yields none.
constexpr uint64_t ExpandedCommandCount(const Operation& op) {
  const uint64_t items = op.count > 0 ? static_cast<uint64_t>(op.count) : 0;
  return op.kind == kOpCubeField ? items * kCubeEdgeCount : items;
}

// Appends the Operation's commands to `out`, every colour masked with
// 0xFFFFFF. False, with nothing appended, when the Operation is refused: a
// count above 10,000 (or 256 cubes) or negative, a frame outside
// -1,000,000..1,000,000, an unknown kind, or an empty surface. Any
// width and height of 1..2^32 - 1 give defined commands. Appending may
// grow `out`; callers that reserve first keep its storage.
bool ExpandOperation(std::vector<DrawCommand>& out, const Operation& op, uint32_t width, uint32_t height);

}  // namespace velmoor
