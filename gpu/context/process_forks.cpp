#include "gpu/context/process_forks.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>

namespace velmoor {
namespace {

// Calls into the driver under way, and whether a fork waits for them to end.
struct DriverCalls {
  std::mutex lock;
  std::condition_variable changed;
  uint32_t running = 0;
  bool forking = false;
};

// Never destroyed: a thread may still call into the driver while the
// process exits and static objects go.
DriverCalls& Calls() {
  static DriverCalls* const calls = new DriverCalls;
  return *calls;
}

}  // namespace

DriverCallScope::DriverCallScope() {
  ForkGeneration();  // the hooks are in place before the first call into the driver
  DriverCalls& calls = Calls();
  std::unique_lock hold(calls.lock);
  calls.changed.wait(hold, [&] { return !calls.forking; });
  ++calls.running;
}

DriverCallScope::~DriverCallScope() {
  DriverCalls& calls = Calls();
  std::lock_guard hold(calls.lock);
  if (--calls.running == 0) calls.changed.notify_all();
}

void HoldDriverCallsForFork() noexcept {
  DriverCalls& calls = Calls();
  std::unique_lock hold(calls.lock);
  // One fork at a time: a second forking thread waits for the first.
  calls.changed.wait(hold, [&] { return !calls.forking; });
  calls.forking = true;
  calls.changed.wait(hold, [&] { return calls.running == 0; });
}

void ReleaseDriverCallsInParent() noexcept {
  DriverCalls& calls = Calls();
  std::lock_guard hold(calls.lock);
  calls.forking = false;
  calls.changed.notify_all();
}

void ResetDriverCallsInChild() noexcept {
  // The parent's threads waiting here do not exist in the child: the record
  // starts again, as if no thread had ever touched it.
  DriverCalls& calls = Calls();
  new (&calls) DriverCalls;
}

}  // namespace velmoor
