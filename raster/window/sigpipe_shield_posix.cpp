/*
 * Blocks SIGPIPE in the calling thread and records whether it was already blocked or pending; that
 * record decides what Absorb may take and whether the destructor unblocks.
 */
#include "raster/window/sigpipe_shield_posix.h"

#include <pthread.h>
#include <time.h>

#include <cerrno>

namespace velmoor {
namespace {

bool IsPending() {
  sigset_t pending;
  sigemptyset(&pending);
  return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

SigpipeShield::SigpipeShield(bool active) noexcept : active_(active) {
  if (!active_) return;
  sigemptyset(&pipe_);
  sigaddset(&pipe_, SIGPIPE);
  sigset_t previous;
  sigemptyset(&previous);
  pthread_sigmask(SIG_BLOCK, &pipe_, &previous);
  wasBlocked_ = sigismember(&previous, SIGPIPE) == 1;
  // Unblocked, a pending SIGPIPE would already have been delivered.
  pendingBefore_ = wasBlocked_ && IsPending();
}

SigpipeShield::~SigpipeShield() {
  if (active_ && !wasBlocked_) pthread_sigmask(SIG_UNBLOCK, &pipe_, nullptr);
}

void SigpipeShield::Absorb() noexcept {
  if (!active_ || pendingBefore_ || !IsPending()) return;
  const int savedErrno = errno;
  const timespec now{0, 0};
  // With a zero timeout this only polls: if the signal is already gone, the call fails with EAGAIN
  // and the loop ends, while an interrupted call is repeated.
  while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
  }
  errno = savedErrno;
}

}  // namespace velmoor
