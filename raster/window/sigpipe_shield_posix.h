// Keeping SIGPIPE from the process while this thread writes to a socket that
// may have been closed, without touching the process's signal dispositions:
// the signal, which a write raises in the writing thread, is blocked in this
// thread for the shield's life; the owner takes the one its writes raised
// (Absorb) once it knows they failed; anything else pending is delivered as
// usual when the shield goes.
#pragma once

#include <signal.h>

namespace velmoor {

class SigpipeShield {
 public:
  // An inactive shield does nothing (for the inner one of nested scopes).
  explicit SigpipeShield(bool active = true) noexcept;
  ~SigpipeShield();
  SigpipeShield(const SigpipeShield&) = delete;
  SigpipeShield& operator=(const SigpipeShield&) = delete;

  // Takes a pending SIGPIPE that this shield held back; one that was already
  // pending when the shield went up is the host's and stays.
  void Absorb() noexcept;

 private:
  bool active_;
  bool wasBlocked_ = false;
  bool pendingBefore_ = false;
  sigset_t pipe_{};
};

}  // namespace velmoor
