// Helper threads on POSIX systems: one WorkerPool for the process, made by
// the first call that wants helpers.
//
// - Its workers sleep between calls and run only what a call hands them.
// - At exit, and when the library is unloaded, the pool's destructor wakes
//   and joins them: no thread is left running the library's code.
// - In the child of a fork only the forking thread exists; the child forgets
//   the parent's pool (it is never touched again) and makes its own.
#include <pthread.h>
#include <sched.h>

#include <mutex>
#include <new>
#include <thread>

#include "raster/cpu/helper_threads.h"
#include "raster/cpu/worker_pool.h"

namespace velmoor::raster {

namespace {

std::mutex poolLock;
WorkerPool* pool = nullptr;
// In a forked child, the parent's pool: kept, never destroyed or used,
// because its threads do not exist in the child.
WorkerPool* forgottenPool = nullptr;

void LockPoolForFork() { poolLock.lock(); }
void UnlockPoolAfterFork() { poolLock.unlock(); }
void ForgetPoolInChild() {
  if (pool != nullptr) forgottenPool = pool;
  pool = nullptr;
  poolLock.unlock();
}

struct PoolRelease {
  ~PoolRelease() {
    WorkerPool* ending = nullptr;
    {
      const std::lock_guard<std::mutex> lock(poolLock);
      ending = pool;
      pool = nullptr;
    }
    delete ending;  // joins its workers
  }
} poolRelease;

WorkerPool* ThePool() noexcept {
  static const bool forkHandled = pthread_atfork(LockPoolForFork, UnlockPoolAfterFork, ForgetPoolInChild) == 0;
  if (!forkHandled) return nullptr;  // a forked child could not tell the pool was its parent's
  const std::lock_guard<std::mutex> lock(poolLock);
  if (pool == nullptr) pool = new (std::nothrow) WorkerPool;
  return pool;
}

}  // namespace

uint32_t UsableProcessorCount() noexcept {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<uint32_t>(count);
  }
  const unsigned reported = std::thread::hardware_concurrency();
  return reported > 0 ? reported : 1;
}

void RunWithHelpers(HelperWork work, void* context, uint32_t helpers) noexcept {
  WorkerPool* workers = helpers > 0 ? ThePool() : nullptr;
  if (workers == nullptr) {
    work(context);
    return;
  }
  workers->Run(work, context, helpers);
}

}  // namespace velmoor::raster
