#include "gpu/context/render_context.h"

#include <atomic>
#include <cstdlib>
#include <memory>

#include "gpu/context/process_forks.h"

namespace velmoor {
namespace {

// Owns the process's context for the library's lifetime and releases it at
// unload. `current` starts at the constant-initialised one; a child of
// fork() swaps in a context of its own and leaks the one it inherited on
// purpose: that one's objects belong to the parent's driver threads, and
// destroying them here would wait for those threads for ever.
struct RenderContextOwner {
  RenderContext first;
  std::atomic<RenderContext*> current{&first};
  ~RenderContextOwner() {
    // At process exit another thread may have been stopped while holding the
    // lock mid-render; waiting for it would hang the exit, so the objects are
    // then left to the system.
    RenderContext* context = current.load(std::memory_order_acquire);
    if (context->generation == ForkGeneration() && context->contextLock.try_lock()) {
      ReleaseRenderContextLocked(*context);
      context->contextLock.unlock();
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
  RenderContext* context = owner.current.load(std::memory_order_acquire);
  const uint64_t generation = ForkGeneration();
  if (context->generation == generation) return *context;
  // The first call in a child of fork(), or several at once on its threads.
  auto fresh = std::make_unique<RenderContext>();
  fresh->generation = generation;
  if (owner.current.compare_exchange_strong(context, fresh.get(), std::memory_order_acq_rel)) return *fresh.release();
  return *context;  // another thread of this process made its context first
}

bool EnsureRenderContext(RenderContext& context) {
  if (context.device != nullptr) return true;
  context.device = CreateRenderDevice();
  if (context.device == nullptr) return false;
  // The drivers and layers the first bring-up loads register their own
  // teardown for process exit, after the owner above registered its
  // destructor; exit runs them first, so the owner would then release into
  // torn-down code. A release registered now runs before theirs (and at
  // library unload). Once a process is enough: the Vulkan backend keeps its
  // instance, and with it the driver, for the process's life, so later
  // bring-ups load nothing anew. A child of fork() inherits the parent's
  // registration, made before the teardown its own instance registers, so
  // it registers again.
  static bool releaseRegistered = false;  // guarded by contextLock, like the generation it was made in
  static uint64_t registeredIn = 0;
  if (!releaseRegistered || registeredIn != context.generation) {
    releaseRegistered = std::atexit(ReleaseAtExit) == 0;
    registeredIn = context.generation;
  }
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
  const DriverCallScope driverCalls;
  ReleaseRenderContextLocked(context);
}

}  // namespace velmoor
