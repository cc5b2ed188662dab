// The fixture folders' own rule: a removal ends, with nothing left, when
// another removes the same files under it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/gpu/tag_fixtures.h"

namespace velmoor::test {
namespace {

namespace fs = std::filesystem;

// Makes 330 files in all: each of the three folders gets 100, plus 10 in its deeper folder, so
// removers have nested listings to collide over.
void MakeTree(const fs::path& root) {
  for (int folder = 0; folder < 3; ++folder) {
    const fs::path inner = root / ("folder" + std::to_string(folder));
    fs::create_directories(inner / "deeper");
    for (int file = 0; file < 100; ++file) {
      std::ofstream(inner / ("file" + std::to_string(file) + ".vmgi")) << file;
      if (file % 10 == 0) std::ofstream(inner / "deeper" / ("file" + std::to_string(file))) << file;
    }
  }
}

TEST(FixtureFolders, RemovalsOfOneTreeAtOnceAllEndWithNothingLeft) {
  const fs::path root = ProcessFolder() / "raced";
  for (int round = 0; round < 5; ++round) {
    MakeTree(root);
    std::vector<std::thread> removers;
    // The threads share root by reference, which holds because they are joined within the round. A
    // remover may have listed entries that another deletes first; RemoveOnce then finds them
    // missing and moves on.
    for (int remover = 0; remover < 3; ++remover) removers.emplace_back([&] { RemoveTree(root); });
    for (std::thread& remover : removers) remover.join();
    EXPECT_FALSE(fs::exists(root)) << "round " << round;
  }
}

}  // namespace
}  // namespace velmoor::test
