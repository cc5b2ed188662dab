// A write that a signal ends leaves no temporary file behind: the child
// process below is ended by the signal while its file is half written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "tests/gpu/tag_fixtures.h"
#include "tools/velmoor-tags/temporary_file.h"

namespace velmoor::test {
namespace {

namespace fs = std::filesystem;

TEST(InterruptedWrite, ASignalDuringTheWriteRemovesTheTemporaryFileAndEndsTheProcessAsItWould) {
  FixtureFolder folder("interrupted_write");
  const fs::path target = folder.path() / "out.vmgi";
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      tools::TemporaryFile file;
      int error = 0;
      const std::vector<char> half(1 << 20, 'x');
      if (!file.Create(target, true, error) || !file.Write(half.data(), half.size(), error)) _exit(3);
      raise(signal);
      _exit(4);  // the signal should have ended the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal << ": exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_TRUE(fs::is_empty(folder.path())) << "signal " << signal << " left " << fs::directory_iterator(folder.path())->path();
  }
}

}  // namespace
}  // namespace velmoor::test
