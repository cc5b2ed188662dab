// Work run in a child process made by fork(), for tests of what a library
// does in such a child; each platform provides it (forked_child_<platform>.cpp).
#pragma once

#include <chrono>
#include <functional>

namespace velmoor::test {

enum class ChildEnd {
  kUnsupported,  // the platform makes no process by fork()
  kExited,       // `code` holds its exit status
  kHung,         // still running when its time was up: killed
  kKilled,       // ended by a signal
};

struct ChildOutcome {
  ChildEnd end;
  int code;  // the exit status, or the signal
};

// Whether this platform makes processes by fork().
bool PlatformForks();

// Forks; the child runs `work` and exits with what it returns (std::exit, so
// that exit-time handlers run, when `exitNormally`, else _exit). The parent
// waits for it at most `limit`.
ChildOutcome RunInForkedChild(const std::function<int()>& work, bool exitNormally, std::chrono::milliseconds limit);

inline constexpr const char* kNoForkSkipReason = "this platform makes no process by fork(): nothing is copied into a child";

}  // namespace velmoor::test
