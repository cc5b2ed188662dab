/*
 * Runs the work in a forked child while the parent polls for its end, then turns the wait status
 * into an outcome.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/gpu/forked_child.h"

namespace velmoor::test {

bool PlatformForks() { return true; }

ChildOutcome RunInForkedChild(const std::function<int()>& work, bool exitNormally, std::chrono::milliseconds limit) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = fork();
  if (child < 0) return {ChildEnd::kKilled, -1};
  if (child == 0) {
    // The child ends inside this block, by one exit or the other, so it does not run on into the
    // parent's test code.
    const int code = work();
    if (exitNormally) std::exit(code);
    _exit(code);
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0) return {ChildEnd::kKilled, -1};
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // Collects the killed child, so that no zombie is left.
      waitpid(child, &status, 0);
      return {ChildEnd::kHung, 0};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) return {ChildEnd::kExited, WEXITSTATUS(status)};
  // -1 stands in when there is no signal number to report.
  return {ChildEnd::kKilled, WIFSIGNALED(status) ? WTERMSIG(status) : -1};
}

}  // namespace velmoor::test
