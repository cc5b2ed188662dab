// Which copy of the process this is, and fork() held back from the GPU
// driver's calls.
//
// fork() makes a child whose memory is a copy of its parent's but that runs
// only the thread that called it: the driver's threads that would finish or
// free the parent's GPU objects do not exist there, and a lock any parent
// thread held stays held for ever. So state that holds GPU objects or locks
// records the generation it was made in; seen in another, it is left alone
// (neither used nor destroyed) and made anew. And a fork waits until no
// thread is inside a call into the driver (whose loader and driver locks the
// child would otherwise inherit held), holding new calls back meanwhile.
// Each platform provides the hooks around fork() (process_forks_<platform>.cpp).
#pragma once

#include <cstdint>

namespace velmoor {

// Changes in every child fork() makes and never otherwise. The first call
// starts watching for forks; forks before it copied no state to leave alone.
uint64_t ForkGeneration() noexcept;

// Held across every call into the GPU driver; a fork waits until none is.
class DriverCallScope {
 public:
  DriverCallScope();
  ~DriverCallScope();
  DriverCallScope(const DriverCallScope&) = delete;
  DriverCallScope& operator=(const DriverCallScope&) = delete;
};

// The platform's hooks around fork(): before it, in the forking thread; after
// it in the parent; and in the child, where only stores are safe.
void HoldDriverCallsForFork() noexcept;
void ReleaseDriverCallsInParent() noexcept;
void ResetDriverCallsInChild() noexcept;

}  // namespace velmoor
