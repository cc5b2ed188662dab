#include <pthread.h>
#include <unistd.h>

#include <atomic>

#include "gpu/context/process_forks.h"

namespace velmoor {
namespace {

std::atomic<uint64_t> forks{0};

// Runs in the child, before fork() returns there, with no other thread.
void InForkedChild() {
  forks.fetch_add(1, std::memory_order_relaxed);
  ResetDriverCallsInChild();
}

}  // namespace

uint64_t ForkGeneration() noexcept {
  // glibc drops the hooks when the library is unloaded.
  static const bool counting = pthread_atfork(HoldDriverCallsForFork, ReleaseDriverCallsInParent, InForkedChild) == 0;
  // Without room for the hooks, the process id tells a child from its
  // parent all the same (short of an id used again by a later descendant).
  return counting ? forks.load(std::memory_order_relaxed) : static_cast<uint64_t>(getpid());
}

}  // namespace velmoor
