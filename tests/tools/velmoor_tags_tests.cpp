// velmoor-tags run in the process, as its command line would run it, with a
// CPU search in place of the GPU's so that a test can change the file at the
// moment the search reads it.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <random>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "gpu/tags/read_only_file.h"
#include "gpu/tags/search_tag_files.h"
#include "gpu/tags/top_tags.h"
#include "tests/gpu/in_place_writer.h"
#include "tests/gpu/tag_fixtures.h"
#include "tests/support/test_platform.h"
#include "tests/tools/descriptor_squeeze.h"
#include "tools/velmoor-tags/display_text.h"
#include "tools/velmoor-tags/file_names.h"
#include "tools/velmoor-tags/tool.h"

namespace velmoor::test {
namespace {

namespace fs = std::filesystem;
using tools::ExportPath;
using tools::SystemErrorText;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// What happens to the file just before a search opens it.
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

uint32_t SearchFilesOnCpu(const VelmoorChar16* const* paths, uint32_t fileCount, uint64_t query, uint32_t k, uint32_t threads,
                          VelmoorTagHit* hits, uint32_t* hitCount, uint32_t* failedFile) {
  if (g_beforeSearch) g_beforeSearch();
  return SearchTagFiles(paths, fileCount, query, k, threads, hits, hitCount, failedFile);
}

struct ToolRun {
  int status;
  std::string out, err;
};

// A file for one stream of a run, in this process's own folder: the C
// library's temporary files are named per process alone, and under Wine two
// test programs in one prefix could be handed the same one.
struct CapturedStream {
  CapturedStream() {
    static std::atomic<unsigned> taken{0};
    path = ProcessFolder() / ("stream-" + std::to_string(taken++) + ".txt");
    file = std::fopen(Utf8(path).c_str(), "w+b");
    if (file == nullptr) std::abort();
  }
  // What was written, with the file closed and removed.
  std::string Drain() {
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    std::error_code ignored;
    fs::remove(path, ignored);
    return text;
  }
  fs::path path;
  std::FILE* file;
};

// The tool's output goes to files opened beforehand, which the run then drains.
struct ToolStreams {
  CapturedStream out, err;
};

ToolRun RunTagsTool(std::vector<std::string> args, ToolStreams streams = {}) {
  args.insert(args.begin(), "velmoor-tags");
  const int status = tools::RunTool(args, {streams.out.file, streams.err.file, &SearchOnCpu, &SearchFilesOnCpu});
  return {status, streams.out.Drain(), streams.err.Drain()};
}

// A run that must not wait: one still going after this long is stuck for good (a
// blocked open of a FIFO), and the process is ended with the failure said.
ToolRun RunWithoutWaiting(std::vector<std::string> args) {
  auto running = std::async(std::launch::async, [args = std::move(args)] { return RunTagsTool(args); });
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

// The files of a query form one snapshot: one replaced while another is
// searched fails the query, though its own search had finished.
TEST_F(VelmoorTagsTest, AFileReplacedWhileAnotherIsSearchedFailsTheWholeQuery) {
  for (const std::string engine : {"gpu", "cpu"}) {
    const fs::path a = folder_.Write("a.vmgi", Index({0x1, 0x3})), b = folder_.Write("b.vmgi", Index({0x7}));
    int searches = 0;
    // The gpu engine searches file by file: the second search is b's. The
    // cpu engine searches once, so a is replaced just before.
    const int replaceAt = engine == "gpu" ? 2 : 1;
    g_beforeSearch = [&] {
      if (++searches == replaceAt) fs::rename(folder_.Write("new.vmgi", Index({0xF, 0xF})), a);
    };
    const ToolRun run = RunTagsTool({"query", "--engine", engine, Utf8(a), Utf8(b), "0,1,2", "3"});
    EXPECT_EQ(run.status, 1) << engine << ": " << run.out;
    EXPECT_EQ(run.err, "velmoor-tags: " + Utf8(a) + " changed during the query; run it again\n") << engine;
    EXPECT_EQ(run.out, "") << engine;
    g_beforeSearch = nullptr;
  }
}

// The file rewritten in place, one write per version, while the tool queries
// it again and again: each run prints one version's answer or says that the
// file changed.
TEST_F(VelmoorTagsTest, AQueryRacingAnInPlaceWriterPrintsOneVersionOrSaysTheFileChanged) {
  constexpr uint32_t kRecords = TwoVersions::kRecords;
  const TwoVersions versions = TwoVersionsOfOneFile();
  const std::vector<std::byte>& bytesA = versions.a;
  const std::vector<std::byte>& bytesB = versions.b;
  const fs::path path = folder_.Write("index.vmgi", bytesA);
  const auto lines = [](uint32_t first) {
    std::string out = "     index  score  id\n";
    for (uint32_t i = first; i < first + 2; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "%10u  %5u  ", i, 2u);
      out += line;
    }
    return out;
  };
  // Stopped and joined however the test ends.
  const std::jthread writing([&](const std::stop_token& stop) {
    InPlaceWriter writer(path);
    for (int n = 0; !stop.stop_requested() && writer.Write(n % 2 == 0 ? bytesB : bytesA); ++n)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  for (const std::string engine : {"gpu", "cpu"}) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < end) {
      const ToolRun run = RunTagsTool({"query", "--engine", engine, Utf8(path), "0x3", "2"});
      if (run.status == 1) {
        // Where an open file shuts writers out, the writer's open file shuts the query out.
        const std::string why =
            kOpenFilesShutOutWriters ? "cannot open " + Utf8(path) : Utf8(path) + " changed during the query; run it again\n";
        ASSERT_EQ(run.err.substr(0, 14 + why.size()), "velmoor-tags: " + why) << engine;
        continue;
      }
      ASSERT_EQ(run.status, 0) << engine << ": " << run.err;
      // Index and score of each line; the fixture's ids are a pattern.
      std::string shown;
      for (size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1)
        shown += at == 0 ? run.out.substr(0, end + 1) : run.out.substr(at, 19);
      ASSERT_TRUE(shown == lines(0) || shown == lines(kRecords / 2)) << engine << ":\n" << run.out;
    }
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
         {std::vector<std::string>{"show", Utf8(path)}, std::vector<std::string>{"query", Utf8(path), "1", "5"},
          std::vector<std::string>{"query", "--engine", "cpu", Utf8(path), "1", "5"}}) {
      const ToolRun run = RunWithoutWaiting(args);
      EXPECT_EQ(run.status, 1) << args[0] << " " << args[1];
      EXPECT_EQ(run.err, "velmoor-tags: " + Utf8(path) + " is not a regular file\n") << args[0];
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

// The processor engine (VelmoorGpu_SearchTagFiles over all files at once)
// against the per-file engine of VelmoorGpu_TopTags (run here with a
// processor scorer): the same lines, ids included, over 1 to 1,000 files
// with many ties, for k from 1 to more than the records, on one thread and
// on one per core.
TEST_F(VelmoorTagsTest, TheCpuEngineAnswersAsTheExportDoes) {
  std::mt19937_64 random(3);
  for (const size_t fileCount : {size_t{1}, size_t{2}, size_t{9}, size_t{1000}}) {
    std::vector<std::string> files;
    size_t records = 0;
    for (size_t f = 0; f < fileCount; ++f) {
      std::vector<uint64_t> masks(1 + random() % (fileCount > 100 ? 40 : 2000));
      for (uint64_t& m : masks) m = random() & random() & 0x8000'00F0'0000'0F0Full;
      records += masks.size();
      files.push_back(Utf8(folder_.Write("n" + std::to_string(fileCount) + "_" + std::to_string(f) + ".vmgi", Index(masks))));
    }
    // Over many files each run costs thousands of file operations (slow
    // under Wine), so those take one query and a k above the records.
    const bool many = fileCount > 100;
    const std::vector<std::string> queries =
        many ? std::vector<std::string>{"0,1,2,3,63,7,6"} : std::vector<std::string>{"0xFFFFFFFFFFFFFFFF", "0,1,2,3,63,7,6"};
    const std::vector<size_t> ks = many ? std::vector<size_t>{records + 3} : std::vector<size_t>{1, 7, records / 2 + 1, records + 3};
    for (const std::string& query : queries) {
      for (const size_t k : ks) {
        std::vector<std::string> gpu{"query"};
        gpu.insert(gpu.end(), files.begin(), files.end());
        gpu.insert(gpu.end(), {query, std::to_string(k)});
        const ToolRun expected = RunTagsTool(gpu);
        ASSERT_EQ(expected.status, 0) << expected.err;
        for (const char* threads : {"1", ""}) {
          std::vector<std::string> cpu = gpu;
          cpu.insert(cpu.begin() + 1, {"--engine", "cpu"});
          if (*threads != 0) cpu.insert(cpu.begin() + 3, {"--threads", threads});
          const ToolRun actual = RunTagsTool(cpu);
          ASSERT_EQ(actual.status, 0) << actual.err;
          ASSERT_EQ(actual.out, expected.out) << fileCount << " files, k " << k << ", threads '" << threads << "'";
        }
      }
    }
  }
}

TEST_F(VelmoorTagsTest, AQueryOverSeveralFilesNamesTheFileOfEachRecordAndPutsTheEarlierFileFirstInATie) {
  const std::string a = Utf8(folder_.Write("a.vmgi", Index({0x1, 0x3}))), b = Utf8(folder_.Write("b.vmgi", Index({0x3, 0x7, 0x1})));
  for (const std::string engine : {"cpu", "gpu"}) {
    const ToolRun run = RunTagsTool({"query", "--engine", engine, b, a, "0,1,2", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Each line as far as the score (the fixture's ids are a pattern).
    std::string shown;
    for (size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1)
      shown += run.out.substr(at, std::min<size_t>(end - at, b.size() + 2 + 10 + 2 + 5)) + "\n";
    const auto line = [&](const std::string& file, const char* rest) { return file + std::string(b.size() - file.size() + 2, ' ') + rest; };
    EXPECT_EQ(shown, line("file", "     index  score\n") + line(b, "         1      3\n") + line(b, "         0      2\n") +
                         line(a, "         1      2\n"))
        << engine;
  }
}

TEST_F(VelmoorTagsTest, AQueryThatCannotBeAnsweredPrintsNothingButWhy) {
  const std::string good = Utf8(folder_.Write("good.vmgi", Index({0x1, 0x3}))), missing = Utf8(folder_.path() / "missing.vmgi");
  const std::string text = Utf8(folder_.Write("text.vmgi", std::vector<std::byte>(40, std::byte{'x'})));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // Every "cannot open" says why, in the system's words.
  ReadOnlyFile absent;
  ASSERT_EQ(absent.Open(ExportPath(missing).c_str()), OpenOutcome::kCannotOpen);
  const std::string why = SystemErrorText(absent.OpenError());
  ASSERT_FALSE(why.empty());
  const Case cases[] = {
      {{"--engine", "cpu", good, missing, "1", "2"}, 1, "cannot open " + missing + ": " + why},
      {{"--engine", "cpu", good, text, "1", "2"}, 1, text + " is not a tag index file: the magic is not \"VMGI\""},
      {{good, missing, "1", "2"}, 1, "cannot open " + missing + ": " + why},
      {{"--engine", "fpga", good, "1", "2"}, 2, "--engine must be cpu or gpu, not 'fpga'"},
      {{"--engine", "cpu", "--threads", "0", good, "1", "2"}, 2, "--threads must be 1 to 1024, not '0'"},
      {{"--engine", "cpu", "--budget", "100", good, "1", "2"}, 2, "--budget is GPU memory; it applies to --engine gpu only"},
      {{"--threads", "4", good, "1", "2"}, 2, "--threads applies to --engine cpu only"},
      {{"--budget", "lots", good, "1", "2"}, 2, "--budget must be a number of bytes, not 'lots'"},
      {{"--fast", good, "1", "2"}, 2, "unknown option --fast"},
      {{"--engine"}, 2, "--engine needs a value"},
      {{good, "1"}, 2, "query needs FILE... TAGS K"},
      {{good, "0x0", "2"}, 2, "TAGS: the query has no tags"},
      {{good, "1", "0"}, 2, "K must be 1 to 4294967295, not '0'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"query"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = RunTagsTool(args);
    EXPECT_EQ(run.status, c.status) << c.err;
    EXPECT_EQ(run.err, "velmoor-tags: " + c.err + "\n");
    EXPECT_EQ(run.out, "") << c.err;
  }
}

// 1,500 files under a limit of 64 descriptors with 50 already in use: the
// search opens no more at once than are free, however many threads it runs,
// and where none is free it says so.
TEST_F(VelmoorTagsTest, AQueryOfManyFilesKeepsWithinTheDescriptorsLeftAndSaysWhenThereAreNone) {
  if (!DescriptorSqueeze::Supported()) GTEST_SKIP() << "this platform has no small per-process limit of open files";
  std::vector<std::string> args{"query", "--engine", "cpu", "--threads", "64"};
  for (int f = 0; f < 1500; ++f)
    args.push_back(Utf8(folder_.Write("f" + std::to_string(10000 + f) + ".vmgi", Index({uint64_t(f % 7), uint64_t(f % 5)}))));
  args.insert(args.end(), {"0,1,2", "4"});
  const ToolRun expected = RunTagsTool(args);
  ASSERT_EQ(expected.status, 0) << expected.err;
  {
    ToolStreams streams;  // opened first: no descriptor is free for them later
    const DescriptorSqueeze squeeze(64, 50);
    ASSERT_TRUE(squeeze.Applied());
    const ToolRun run = RunTagsTool(args, streams);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected.out);
  }
  ToolStreams streams;
  const DescriptorSqueeze none(64, 64);
  const ToolRun run = RunTagsTool(args, streams);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "velmoor-tags: cannot open " + args[5] + ": " + SystemErrorText(EMFILE) + "\n");
  EXPECT_EQ(run.out, "");
}

TEST(DisplayText, ShowsWhatATerminalWouldHideOrGarbleAsEscapedBytes) {
  const struct {
    const char* text;
    const char* shown;
    size_t width;
  } cases[] = {
      {"plain.vmgi", "plain.vmgi", 10},
      {"C:\\dir\\a.vmgi", "C:\\dir\\a.vmgi", 13},
      {"tab\there", "tab\\x09here", 11},
      {"\xEF\xBB\xBFid=a", "\\xef\\xbb\\xbfid=a", 16},
      {"mid\xEF\xBB\xBF", "mid\xEF\xBB\xBF", 4},  // a mark that does not lead is a character like any other
      {"bad\xff.vmgi", "bad\\xff.vmgi", 12},
      {"caf\xC3\xA9", "caf\xC3\xA9", 4},
      {"del\x7F nel\xC2\x85", "del\\x7f nel\\xc2\\x85", 19},
      {"cut\xE2\x82", "cut\\xe2\\x82", 11},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tools::Printable(c.text), c.shown) << c.text;
    EXPECT_EQ(tools::PrintableWidth(c.text), c.width) << c.text;
  }
}

// Names are bytes on POSIX: one that is not UTF-8 is written, shown and
// queried by both engines like any other, and printed escaped.
TEST_F(VelmoorTagsTest, ANameThatIsNotUtf8WorksEverywhereAndIsShownEscaped) {
  if (fs::path::preferred_separator != '/') GTEST_SKIP() << "names on Windows are UTF-16; the tool keeps them so (wtf8.h)";
  const std::string text = Utf8(folder_.Write("in.txt", {})), name = Utf8(folder_.path()) + "/bad\xff.vmgi";
  std::FILE* input = std::fopen(text.c_str(), "w");
  ASSERT_NE(input, nullptr);
  std::fputs("id=a 1\nid=b 1 2\n", input);
  std::fclose(input);
  const std::string shown = Utf8(folder_.path()) + "/bad\\xff.vmgi";
  const ToolRun written = RunTagsTool({"write", text, name});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, shown + ": 2 records\n");
  const ToolRun show = RunTagsTool({"show", name});
  ASSERT_EQ(show.status, 0) << show.err;
  EXPECT_EQ(show.out.substr(0, shown.size() + 2), shown + ": ");
  for (const std::string engine : {"gpu", "cpu"}) {
    const ToolRun run = RunTagsTool({"query", "--engine", engine, name, name, "1,2", "1"});
    ASSERT_EQ(run.status, 0) << engine << ": " << run.err;
    EXPECT_NE(run.out.find(shown + "           1      2  b\n"), std::string::npos) << engine << ":\n" << run.out;
  }
}

// write follows a symbolic link: the file it names is replaced and the link
// stays a link; a link that names no file is refused and nothing is made.
TEST_F(VelmoorTagsTest, WriteOntoASymbolicLinkReplacesTheFileItNames) {
  const fs::path text = folder_.Write("in.txt", {}), real = folder_.Write("real.vmgi", Index({1})), link = folder_.path() / "link.vmgi";
  std::error_code failed;
  fs::create_symlink("real.vmgi", link, failed);
  if (failed) GTEST_SKIP() << "cannot make a symbolic link here: " << failed.message();
  std::FILE* input = std::fopen(Utf8(text).c_str(), "w");
  ASSERT_NE(input, nullptr);
  std::fputs("id=a 1\nid=b 2\nid=c 3\n", input);
  std::fclose(input);
  const ToolRun run = RunTagsTool({"write", Utf8(text), Utf8(link)});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::file_size(real), 32u + 3 * 24);

  const fs::path dangling = folder_.path() / "dangling.vmgi";
  fs::create_symlink("nowhere.vmgi", dangling);
  const ToolRun refused = RunTagsTool({"write", Utf8(text), Utf8(dangling)});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "velmoor-tags: " + Utf8(dangling) + " is a symbolic link to no file; nothing was written\n");
  EXPECT_FALSE(fs::exists(folder_.path() / "nowhere.vmgi"));
  for (const auto& entry : fs::directory_iterator(folder_.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// Messages name the file the user named, never the temporary one, with the
// system's reason; control bytes and a leading byte order mark are shown.
TEST_F(VelmoorTagsTest, ErrorsNameTheTargetAndShowHiddenBytes) {
  const fs::path text = folder_.Write("in.txt", {});
  std::FILE* input = std::fopen(Utf8(text).c_str(), "w");
  ASSERT_NE(input, nullptr);
  std::fputs("id=a 1\n", input);
  std::fclose(input);
  const std::string inMissing = Utf8(folder_.path() / "missing") + "/out.vmgi";
  const ToolRun noFolder = RunTagsTool({"write", Utf8(text), inMissing});
  EXPECT_EQ(noFolder.status, 1);
  EXPECT_EQ(noFolder.err.find("velmoor-tags: cannot write " + inMissing + ": "), 0u) << noFolder.err;
  EXPECT_EQ(noFolder.err.find(".tmp-"), std::string::npos) << noFolder.err;

  const fs::path marked = folder_.Write("bom.txt", {});
  input = std::fopen(Utf8(marked).c_str(), "w");
  ASSERT_NE(input, nullptr);
  std::fputs("\xEF\xBB\xBFid=a 1\n", input);
  std::fclose(input);
  const ToolRun bom = RunTagsTool({"write", Utf8(marked), Utf8(folder_.path() / "x.vmgi")});
  EXPECT_EQ(bom.status, 1);
  EXPECT_EQ(bom.err,
            "velmoor-tags: " + Utf8(marked) + " line 1: '\\xef\\xbb\\xbfid=a' is not a tag number (0 to 63) or a hex mask (0x...)\n");

  const std::string control = Utf8(folder_.path()) +
                              "/a\x01"
                              "b.vmgi";
  const ToolRun hidden = RunTagsTool({"show", control});
  EXPECT_EQ(hidden.status, 1);
  EXPECT_EQ(hidden.err.find("velmoor-tags: cannot open " + Utf8(folder_.path()) + "/a\\x01b.vmgi: "), 0u) << hidden.err;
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
