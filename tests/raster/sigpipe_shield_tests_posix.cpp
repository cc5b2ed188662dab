// SIGPIPE kept from the process around writes to a socket whose other end has
// gone: the shield takes the signal its writes raised once its owner knows
// they failed, leaves the thread's mask and the process's handlers as they
// were, and lets any SIGPIPE it does not take reach the host.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "raster/window/sigpipe_shield_posix.h"

namespace velmoor::test {
namespace {

// A socket whose peer has closed: writing to it fails with EPIPE and raises
// SIGPIPE in the writing thread.
class BrokenSocket {
 public:
  BrokenSocket() {
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) == 0) close(fds_[1]);
  }
  ~BrokenSocket() { close(fds_[0]); }
  BrokenSocket(const BrokenSocket&) = delete;
  BrokenSocket& operator=(const BrokenSocket&) = delete;
  int Write() const {
    const char byte = 0;
    return write(fds_[0], &byte, 1) < 0 ? errno : 0;
  }

 private:
  int fds_[2] = {-1, -1};
};

volatile sig_atomic_t g_delivered = 0;
void CountSigpipe(int) { g_delivered = g_delivered + 1; }

bool Blocked() {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, SIGPIPE) == 1;
}

bool Pending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

// The host counts SIGPIPE instead of dying of it.
class SigpipeShieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct sigaction counting {};
    counting.sa_handler = &CountSigpipe;
    sigemptyset(&counting.sa_mask);
    ASSERT_EQ(sigaction(SIGPIPE, &counting, &hostAction_), 0);
    g_delivered = 0;
  }
  void TearDown() override { sigaction(SIGPIPE, &hostAction_, nullptr); }

  static void ExpectTheHandlerKept() {
    struct sigaction now {};
    sigaction(SIGPIPE, nullptr, &now);
    EXPECT_EQ(now.sa_handler, &CountSigpipe);
  }

  struct sigaction hostAction_ {};
};

TEST_F(SigpipeShieldTest, TakesTheSignalItsFailedWritesRaised) {
  const BrokenSocket socket;
  {
    SigpipeShield shield;
    EXPECT_EQ(socket.Write(), EPIPE);
    EXPECT_TRUE(Pending()) << "held back";
    shield.Absorb();
  }
  EXPECT_EQ(g_delivered, 0);
  EXPECT_FALSE(Pending());
  EXPECT_FALSE(Blocked()) << "the mask is as it was";
  ExpectTheHandlerKept();
}

TEST_F(SigpipeShieldTest, ASignalItDoesNotTakeReachesTheHostWhenItGoes) {
  const BrokenSocket socket;
  {
    const SigpipeShield shield;
    EXPECT_EQ(socket.Write(), EPIPE);
    EXPECT_EQ(g_delivered, 0) << "held back while the shield is up";
  }
  EXPECT_EQ(g_delivered, 1);
  EXPECT_FALSE(Blocked());
}

// A host that blocks SIGPIPE itself keeps its mask and its own pending signal.
TEST_F(SigpipeShieldTest, LeavesTheHostsBlockAndItsPendingSignal) {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &pipe, nullptr), 0);
  ASSERT_EQ(pthread_kill(pthread_self(), SIGPIPE), 0);
  const BrokenSocket socket;
  {
    SigpipeShield shield;
    EXPECT_EQ(socket.Write(), EPIPE);
    shield.Absorb();
  }
  EXPECT_TRUE(Blocked());
  EXPECT_TRUE(Pending()) << "the host's SIGPIPE was pending before: it stays";
  const timespec now{0, 0};
  EXPECT_EQ(sigtimedwait(&pipe, nullptr, &now), SIGPIPE);
  pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
  EXPECT_EQ(g_delivered, 0);
}

}  // namespace
}  // namespace velmoor::test
