// The one process-wide render context of the command renderer and its lock.
#pragma once

#include <cstdint>
#include <mutex>

#include "gpu/context/render_device.h"
#include "gpu/render/withheld_commands.h"

namespace velmoor {

// Constant-initialised: loading the library creates nothing.
struct RenderContext {
  std::mutex contextLock;                                  // guards every field below, for a whole render including the GPU wait
  uint64_t generation = 0;                                 // ForkGeneration() of the process it belongs to; never changes
  RenderDevice* device = nullptr;                          // non-null only while fully built
  uint64_t commandCapacity = 0;                            // bytes of the command buffer; 0 when there is none
  uint64_t pixelCapacity = 0;                              // bytes of the pixel and readback buffers; 0 when there are none
  void* commandMapping = nullptr;                          // persistent CPU mapping of the command buffer
  void* readbackMapping = nullptr;                         // persistent CPU mapping of the readback buffer
  uint32_t withheldIndices[kListedWithheldCommands] = {};  // commands of the current render kept off the GPU
};

// The context of this process: built on first call (thread-safe), released
// at library unload. In a child of fork() a context of its own, made on its
// first call there: the parent's is left as it was, its GPU objects neither
// used nor destroyed (the driver threads they need do not exist in the
// child) and its lock never taken (a parent thread may have held it).
RenderContext& GetRenderContext();

// True when the context is built; brings it up when it is not. Caller holds contextLock.
bool EnsureRenderContext(RenderContext& context);

// Gives back every GPU object and resets the context to empty. The first
// form takes contextLock itself; the second expects the caller to hold it.
void ReleaseRenderContext(RenderContext& context);
void ReleaseRenderContextLocked(RenderContext& context) noexcept;

}  // namespace velmoor
