// VelmoorGpu_RenderOperations below its argument checks: assembly into the
// calling thread's threadCommands without any lock, then one render.
#pragma once

#include <cstdint>

#include "common/draw_command.h"
#include "gpu/operations/operation.h"

namespace velmoor {

// operations non-null, operationCount 1..1024, width and height non-zero
// (checked by the export). Result VELMOOR_OK, VELMOOR_INVALID_ARGUMENT,
// VELMOOR_OVER_BUDGET or VELMOOR_GPU_FAILURE; throws std::bad_alloc when
// threadCommands cannot grow.
uint32_t RenderOperations(const Operation* operations, uint32_t operationCount, const DrawCommand* commands, uint32_t commandCount,
                          uint32_t width, uint32_t height, uint32_t background, uint32_t* pixels, uint64_t memoryBudget);

}  // namespace velmoor
