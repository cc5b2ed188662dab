#include "gpu/context/render_context.h"

#include <cstdlib>

namespace velmoor {
namespace {

// Owns the context for the library's lifetime and releases it at unload.
struct RenderContextOwner {
  RenderContext context;
  ~RenderContextOwner() {
    // At process exit another thread may have been stopped while holding the
    // lock mid-render; waiting for it would hang the exit, so the objects are
    // then left to the system.
    if (context.contextLock.try_lock()) {
      ReleaseRenderContextLocked(context);
      context.contextLock.unlock();
    }
  }
};

void ReleaseAtExit() {
  RenderContext& context = GetRenderContext();
  if (context.contextLock.try_lock()) {
    ReleaseRenderContextLocked(context);
    context.contextLock.unlock();
  }
}

}  // namespace

RenderContext& GetRenderContext() {
  static RenderContextOwner owner;
  return owner.context;
}

bool EnsureRenderContext(RenderContext& context) {
  if (context.device != nullptr) return true;
  context.device = CreateRenderDevice();
  if (context.device == nullptr) return false;
  // The drivers and layers the first bring-up loads register their own
  // teardown for process exit, after the owner above registered its
  // destructor; exit runs them first, so the owner would then release into
  // torn-down code. A release registered now runs before theirs (and at
  // library unload). Once is enough: the Vulkan backend keeps its instance,
  // and with it the driver, for the process's life, so later bring-ups
  // load nothing anew.
  static bool releaseRegistered = false;  // guarded by contextLock
  if (!releaseRegistered) releaseRegistered = std::atexit(ReleaseAtExit) == 0;
  return true;
}

void ReleaseRenderContextLocked(RenderContext& context) noexcept {
  DestroyRenderDevice(context.device);
  context.device = nullptr;
  context.commandMapping = nullptr;
  context.readbackMapping = nullptr;
  context.commandCapacity = 0;
  context.pixelCapacity = 0;
}

void ReleaseRenderContext(RenderContext& context) {
  std::lock_guard lock(context.contextLock);
  ReleaseRenderContextLocked(context);
}

}  // namespace velmoor
