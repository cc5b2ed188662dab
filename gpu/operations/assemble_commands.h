// Merging the caller's Draw commands with the commands of each Operation,
// by insertAt, into one array ready to render.
#pragma once

#include <cstdint>
#include <vector>

#include "common/draw_command.h"
#include "gpu/operations/operation.h"

namespace velmoor {

// Empties `out` (keeping its storage) and fills it with the caller's
// commands 0..insertAt0 - 1, the first Operation's commands, the caller's
// commands insertAt0..insertAt1 - 1, the second Operation's, and so on,
// then the caller's remaining commands. A null `commands` contributes none,
// though commandCount still counts toward the 1,000,000 limit and bounds
// every insertAt.
//
// Returns kOk, or kInvalidArgument when the total exceeds 1,000,000, an
// insertAt decreases or leaves 0..commandCount, or an Operation is refused.
// `out` is grown at most once, to exactly the total, before anything is
// appended; a failure to grow it throws std::bad_alloc.
uint32_t AssembleCommands(std::vector<DrawCommand>& out, const Operation* operations, uint32_t operationCount, const DrawCommand* commands,
                          uint32_t commandCount, uint32_t width, uint32_t height);

}  // namespace velmoor
