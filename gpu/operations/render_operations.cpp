/*
 * Assembles scene operations and plain commands into one array and renders it with a single call,
 * returning early with the assembly's result if that fails.
 */
#include "gpu/operations/render_operations.h"

#include <vector>

#include "common/result.h"
#include "gpu/context/render_context.h"
#include "gpu/operations/assemble_commands.h"
#include "gpu/operations/thread_commands.h"
#include "gpu/render/render_on_context.h"

namespace velmoor {

uint32_t RenderOperations(const Operation* operations, uint32_t operationCount, const DrawCommand* commands, uint32_t commandCount,
                          uint32_t width, uint32_t height, uint32_t background, uint32_t* pixels, uint64_t memoryBudget) {
  // Held by reference, so the storage it grows is reused by this thread's next call. The render
  // reads straight from it, so nothing may release or resize it before the render returns.
  std::vector<DrawCommand>& assembled = ThreadCommands();
  if (const uint32_t result = AssembleCommands(assembled, operations, operationCount, commands, commandCount, width, height); result != kOk)
    return result;
  // At most 1,000,000 commands; an empty array is refused by the render.
  return RenderOnContext(GetRenderContext(), assembled.data(), static_cast<uint32_t>(assembled.size()), width, height, background, pixels,
                         memoryBudget);
}

}  // namespace velmoor
