// velmoor-tags run in the process, as its command line would run it, with a
// CPU search in place of the GPU's so that a test can change the file at the
// moment the search reads it.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "gpu/tags/top_tags.h"
#include "tests/gpu/tag_fixtures.h"
#include "tests/support/test_platform.h"
#include "tools/velmoor-tags/tool.h"

namespace velmoor::test {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// What happens to the file just before the search opens it.
std::function<void()> g_beforeSearch;

uint32_t PopcountScorer(const uint64_t* masks, uint32_t count, uint64_t query, uint32_t* scores, uint64_t) noexcept {
  for (uint32_t i = 0; i < count; ++i) scores[i] = static_cast<uint32_t>(std::popcount(masks[i] & query));
  return VELMOOR_OK;
}

uint32_t SearchOnCpu(const VelmoorChar16* path, uint64_t query, uint32_t k, uint32_t* outIndices, uint32_t* outScores, uint32_t* outCount,
                     uint64_t memoryBudget) {
  if (g_beforeSearch) g_beforeSearch();
  return FindTopTags(path, query, k, outIndices, outScores, outCount, memoryBudget, PopcountScorer);
}

struct ToolRun {
  int status;
  std::string out, err;
};

std::string Drain(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

ToolRun RunTagsTool(std::vector<std::string> args) {
  args.insert(args.begin(), "velmoor-tags");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (out == nullptr || err == nullptr) std::abort();
  const int status = tools::RunTool(args, {out, err, &SearchOnCpu});
  return {status, Drain(out), Drain(err)};
}

// A run that must not wait: one still going after this long is stuck for good (a
// blocked open of a FIFO), and the process is ended with the failure said.
ToolRun RunWithoutWaiting(std::vector<std::string> args) {
  auto running = std::async(std::launch::async, RunTagsTool, std::move(args));
  if (running.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    std::fprintf(stderr, "velmoor-tags is blocked and will never return\n");
    std::fflush(stderr);
    std::_Exit(1);
  }
  return running.get();
}

std::vector<std::byte> Index(const std::vector<uint64_t>& masks) { return TagIndexBytes(masks); }

class VelmoorTagsTest : public ::testing::Test {
 protected:
  void TearDown() override { g_beforeSearch = nullptr; }
  FixtureFolder folder_{"velmoor_tags"};
};

TEST_F(VelmoorTagsTest, AQueryPrintsTheBestRecordsOfTheFileItRead) {
  const fs::path file = folder_.Write("four.vmgi", Index({0x1, 0x3, 0x0, 0x7}));
  const ToolRun run = RunTagsTool({"query", Utf8(file), "0,1,2", "2"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("         3      3  "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("         1      2  "), std::string::npos) << run.out;
}

// The tool reads the file for its ids, then the search reads it again; a
// file changed in between must not have its answer printed with the ids of
// the version the tool read. (Where the tool's open file shuts writers out,
// on Windows, no change can be made, and the file's own answer is printed.)
TEST_F(VelmoorTagsTest, AQueryWhoseFileChangesUnderTheSearchSaysSoAndPrintsNoIds) {
  std::vector<uint64_t> many(200'010, 0x1);
  many.back() = 0xFF;
  const fs::path path = folder_.path() / "index.vmgi";
  // Each makes its change and says whether it could.
  const auto renameOver = [&](const std::vector<uint64_t>& masks) {
    return [&, masks] {
      std::error_code failed;
      fs::rename(folder_.Write("other.vmgi", Index(masks)), path, failed);
      return !failed;
    };
  };
  const auto rewrite = [&](const std::vector<uint64_t>& masks) {
    return [&, masks] {
      std::FILE* file = std::fopen(Utf8(path).c_str(), "r+b");
      if (file == nullptr) return false;
      const std::vector<std::byte> bytes = Index(masks);
      const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
      return std::fclose(file) == 0 && written;
    };
  };
  struct Case {
    const char* what;
    std::vector<uint64_t> read;
    std::function<bool()> change;
  };
  const Case cases[] = {
      {"a file of 200,010 records renamed over one of 1", {0xFF}, renameOver(many)},
      {"a file of 1 record renamed over one of 200,010", many, renameOver({0xF0})},
      {"rewritten in place with other masks", {0x1, 0x3, 0x7}, rewrite({0x7, 0x3, 0x1})},
      {"rewritten in place with the same bytes", {0x1, 0x3, 0x7}, rewrite({0x1, 0x3, 0x7})},
  };
  for (const Case& c : cases) {
    folder_.Write("index.vmgi", Index(c.read));
    // An hour old, so that no change made now can leave its time as the tool saw it.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    bool changed = false;
    g_beforeSearch = [&] { changed = c.change(); };
    const ToolRun run = RunTagsTool({"query", Utf8(path), "0xFF", "3"});
    if (!changed) {
      EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
      continue;
    }
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err, "velmoor-tags: " + Utf8(path) + " changed during the query; run it again\n") << c.what;
    EXPECT_EQ(run.out, "") << c.what;
  }
}

TEST_F(VelmoorTagsTest, IndexArgumentsThatAreNotRegularFilesAreRefusedAtOnce) {
  const fs::path folder = folder_.path() / "folder";
  fs::create_directory(folder);
  std::vector<fs::path> notFiles{folder};
  const fs::path fifo = folder_.path() / "fifo";
  const bool fifos = MakeFifo(fifo);
  if (fifos) notFiles.push_back(fifo);
  for (const fs::path& path : notFiles) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show", Utf8(path)}, std::vector<std::string>{"query", Utf8(path), "1", "5"}}) {
      const ToolRun run = RunWithoutWaiting(args);
      EXPECT_EQ(run.status, 1) << args[0] << " " << args[1];
      EXPECT_EQ(run.err, "velmoor-tags: " + args[1] + " is not a regular file\n") << args[0];
      EXPECT_EQ(run.out, "") << args[0];
    }
  }
  // Nor is anything but a regular file replaced by a written index.
  const fs::path text = folder_.path() / "in.txt";
  std::FILE* input = std::fopen(Utf8(text).c_str(), "w");
  ASSERT_NE(input, nullptr);
  std::fputs("id=a 1\n", input);
  std::fclose(input);
  for (const fs::path& path : notFiles) {
    const ToolRun run = RunWithoutWaiting({"write", Utf8(text), Utf8(path)});
    EXPECT_EQ(run.status, 1) << Utf8(path);
    EXPECT_NE(run.err.find("is not a regular file"), std::string::npos) << run.err;
  }
  EXPECT_TRUE(fs::is_directory(folder));
  if (fifos) EXPECT_TRUE(fs::is_fifo(fifo));
  if (!fifos) GTEST_SKIP() << "this platform has no FIFOs; a folder was tried alone";
}

TEST_F(VelmoorTagsTest, WriteKeepsThePermissionsOfTheFileItReplaces) {
  const fs::path text = folder_.Write("in.txt", {});
  fs::permissions(text, fs::perms::owner_read | fs::perms::owner_write);
  if (fs::status(text).permissions() != (fs::perms::owner_read | fs::perms::owner_write))
    GTEST_SKIP() << "this platform's files have no permission bits beyond read-only";
  {
    std::FILE* input = std::fopen(Utf8(text).c_str(), "w");
    ASSERT_NE(input, nullptr);
    std::fputs("id=a 1\nid=b 2\n", input);
    std::fclose(input);
  }
  const fs::path out = folder_.path() / "out.vmgi";
  for (const fs::perms mode :
       {fs::perms::owner_read | fs::perms::owner_write,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, fs::perms::owner_read}) {
    folder_.Write("out.vmgi", {});
    fs::permissions(out, mode);
    const ToolRun run = RunTagsTool({"write", Utf8(text), Utf8(out)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fs::status(out).permissions(), mode) << static_cast<int>(mode);
    EXPECT_EQ(fs::file_size(out), 32u + 2 * 24) << static_cast<int>(mode);
    fs::permissions(out, fs::perms::owner_all);
  }
}

}  // namespace
}  // namespace velmoor::test
