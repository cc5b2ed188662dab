/*
 * Without fork() the work is not run, and callers get kUnsupported.
 */
#include "tests/gpu/forked_child.h"

namespace velmoor::test {

bool PlatformForks() { return false; }

ChildOutcome RunInForkedChild(const std::function<int()>&, bool, std::chrono::milliseconds) { return {ChildEnd::kUnsupported, 0}; }

}  // namespace velmoor::test
