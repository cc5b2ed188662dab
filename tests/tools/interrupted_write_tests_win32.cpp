// On Windows the file being written is marked for deletion until it is
// complete, and the system removes it when the process ends however it
// ends: there is no signal to catch.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/gpu/tag_fixtures.h"
#include "tools/velmoor-tags/temporary_file.h"

namespace velmoor::test {
namespace {

TEST(InterruptedWrite, AFileNotCommittedIsGoneWhenItsWriterLetsGo) {
  FixtureFolder folder("interrupted_write");
  {
    tools::TemporaryFile file;
    int error = 0;
    const std::vector<char> half(1 << 20, 'x');
    ASSERT_TRUE(file.Create(folder.path() / "out.vmgi", true, error)) << error;
    ASSERT_TRUE(file.Write(half.data(), half.size(), error)) << error;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace velmoor::test
