/*
 * Builds the tag index files that the tests read, the folders they lie in and the answers a search
 * is checked against. Every FixtureFolder lies inside ProcessFolder, which is made at the first
 * call and removed at normal exit, and is emptied both when it is made and when it is destroyed.
 * TagIndexBytes lays a file out in memory and FixtureFolder::Write puts it on disk. InsertionTopK
 * ranks scores the plain, slow way, while TopTagsCases gives its answers as literals, so the
 * reference itself can be checked too.
 */
#include "tests/gpu/tag_fixtures.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

#include "gpu/tags/tag_index_format.h"

namespace velmoor::test {

std::vector<std::byte> TagIndexBytes(const std::vector<uint64_t>& masks) {
  std::byte header[kTagIndexHeaderSize];
  WriteTagIndexHeader(header, masks.size());
  std::vector<std::byte> bytes(header, header + kTagIndexHeaderSize);
  bytes.resize(kTagIndexHeaderSize + kTagIndexRecordSize * masks.size());
  for (size_t i = 0; i < masks.size(); ++i) {
    std::byte* record = bytes.data() + kTagIndexHeaderSize + kTagIndexRecordSize * i;
    // The pattern moves on by one byte per record, so neighbouring ids differ: record 0 starts A5
    // A4 A7, record 1 starts A4 A7. The cast keeps the low eight bits of i + b.
    for (size_t b = 0; b < kTagRecordIdSize; ++b) record[b] = static_cast<std::byte>(0xA5 ^ (i + b));
    StoreLe64(record + kTagRecordMaskOffset, masks[i]);
  }
  return bytes;
}

// Both versions have the same number of records and so the same size, which lets a writer switch
// between them in place without changing the file's length.
TwoVersions TwoVersionsOfOneFile() {
  constexpr uint32_t kHalf = TwoVersions::kRecords / 2;
  std::vector<uint64_t> a(TwoVersions::kRecords, 0x3), b(TwoVersions::kRecords, 0x1);
  std::fill(a.begin(), a.begin() + kHalf, 0x1);
  std::fill(b.begin(), b.begin() + kHalf, 0x3);
  return {TagIndexBytes(a), TagIndexBytes(b)};
}

namespace {

// Made by this process alone: creating a folder fails where one exists, so
// a name another process took is never shared, only passed over.
class OwnFolder {
 public:
  OwnFolder() {
    const std::filesystem::path root = std::filesystem::current_path() / "tag_fixtures";
    std::filesystem::create_directories(root);
    std::random_device entropy;
    // The clock is mixed into the seed because random_device may be deterministic on some
    // platforms, and two processes would then try the same names in the same order.
    std::mt19937_64 names((uint64_t{entropy()} << 32) ^ entropy() ^
                          static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
      char name[24];
      std::snprintf(name, sizeof name, "process-%016llx", static_cast<unsigned long long>(names()));
      if (std::filesystem::create_directory(root / name)) {
        path_ = root / name;
        return;
      }
    }
    throw std::runtime_error("no folder of this process's own could be made under " + root.string());
  }
  ~OwnFolder() { RemoveTree(path_); }
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

const std::filesystem::path& ProcessFolder() {
  // Initialised once even when threads race here. If the constructor throws, the caller gets the
  // exception and the next call tries again.
  static const OwnFolder folder;
  return folder.path();
}

namespace {

// One pass over the tree: each folder is listed once, before anything in it
// is removed, so no removal moves a listing on.
void RemoveOnce(const std::filesystem::path& path) {
  std::error_code failed;
  // The status is that of a link itself, not of its target, so a link to a folder is removed as an
  // entry and the files behind it stay.
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, failed);
  if (status.type() == std::filesystem::file_type::not_found) return;
  if (status.type() == std::filesystem::file_type::directory) {
    std::vector<std::filesystem::path> entries;
    for (std::filesystem::directory_iterator entry(path, failed), end; !failed && entry != end; entry.increment(failed))
      entries.push_back(entry->path());
    for (const std::filesystem::path& entry : entries) RemoveOnce(entry);
  }
  // A failure is dropped here, for instance for a folder that still has entries; RemoveTree looks
  // at the path again and decides on another pass.
  std::filesystem::remove(path, failed);
}

}  // namespace

// Destructors call this, so nothing may escape: gathering the names can throw when memory runs
// out. Whatever outlives the last pass stays on disk without a report.
void RemoveTree(const std::filesystem::path& path) noexcept {
  try {
    // A file another process or thread still holds open on Windows is gone
    // only when it lets go, and its folder cannot go before it: a few more
    // passes give such removals their time.
    std::error_code failed;
    // A path that is already gone costs no pass. The waits before passes two to five are 10, 20,
    // 30 and 40 ms, 100 ms in all at most.
    for (int pass = 0; pass < 5 && std::filesystem::symlink_status(path, failed).type() != std::filesystem::file_type::not_found; ++pass) {
      if (pass > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10 * pass));
      RemoveOnce(path);
    }
  } catch (...) {
  }
}

FixtureFolder::FixtureFolder(const std::string& name) : path_(ProcessFolder() / name) {
  // Clears what an earlier fixture of the same name left. Two fixtures alive at once in one
  // process therefore need different names, or the second empties the first's folder.
  RemoveTree(path_);
  std::filesystem::create_directories(path_);
}

FixtureFolder::~FixtureFolder() { RemoveTree(path_); }

std::filesystem::path FixtureFolder::Write(const std::filesystem::path& name, const std::vector<std::byte>& bytes) const {
  const std::filesystem::path file = path_ / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the check comes after it: a write that fails only at
  // the flush is caught as well.
  out.close();
  if (!out) throw std::runtime_error("cannot write fixture " + file.string());
  return file;
}

std::basic_string<VelmoorChar16> ToExportPath(const std::u16string& path) { return {path.begin(), path.end()}; }

std::basic_string<VelmoorChar16> ToExportPath(const std::filesystem::path& path) { return ToExportPath(path.u16string()); }

// With k = 3, scores 1, 2, 0, 5, 4, 3, 0, 5 leave records 3, 4, 5 after index 5; record 7 then
// goes in behind record 3, its equal, and pushes out record 5, giving 3, 7, 4.
std::vector<ScoredRecord> InsertionTopK(const std::vector<uint32_t>& scores, uint32_t k) {
  std::vector<ScoredRecord> best;
  for (uint32_t i = 0; i < scores.size(); ++i) {
    const uint32_t s = scores[i];
    if (s == 0) continue;
    size_t j = 0;
    while (j < best.size() && best[j].score >= s) ++j;
    // No place among the first k. This also keeps the list empty for k = 0.
    if (j >= k) continue;
    best.insert(best.begin() + static_cast<std::ptrdiff_t>(j), ScoredRecord{i, s});
    if (best.size() > k) best.pop_back();
  }
  return best;
}

std::vector<uint32_t> PopcountScores(const std::vector<uint64_t>& masks, uint64_t query) {
  std::vector<uint32_t> scores;
  scores.reserve(masks.size());
  for (uint64_t m : masks) scores.push_back(static_cast<uint32_t>(std::popcount(m & query)));
  return scores;
}

namespace {
// Shifting a 64-bit value by 64 is undefined, so n = 64 has its own branch; n must not exceed 64.
// LowBits(5) is 0x1F, which scores 5 against kAll.
constexpr uint64_t LowBits(unsigned n) { return n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }
constexpr uint64_t kAll = ~uint64_t{0};
constexpr uint64_t kBit63 = uint64_t{1} << 63;
}  // namespace

const std::vector<TopTagsCase>& TopTagsCases() {
  static const std::vector<TopTagsCase> cases = {
      {"records 3 and 7 tie at 5: k 1 keeps the earlier",
       {LowBits(1), LowBits(2), 0, LowBits(5), LowBits(4), LowBits(3), 0, LowBits(5)},
       kAll,
       1,
       {{3, 5}}},
      {"records 3 and 7 tie at 5: index order within a score",
       {LowBits(1), LowBits(2), 0, LowBits(5), LowBits(4), LowBits(3), 0, LowBits(5)},
       kAll,
       3,
       {{3, 5}, {7, 5}, {4, 4}}},
      {"a full list ending in 5 refuses a later 5 and takes a 6",
       {LowBits(5), LowBits(5), LowBits(2), LowBits(5), LowBits(6)},
       kAll,
       2,
       {{4, 6}, {0, 5}}},
      {"all scores zero gives nothing", {0xFF00, 0, kBit63}, 0xFF, 5, {}},
      {"k above the record count returns each scoring record once", {1, 0, LowBits(3), LowBits(2)}, kAll, 10, {{2, 3}, {3, 2}, {0, 1}}},
      {"only shared tags count", {0xFFFF, 0xF0F0, 0x0F00}, 0x0F0F, 3, {{0, 8}, {2, 4}}},
      {"bit 0 and bit 63 both count", {kBit63, 1, kBit63 | 1, 2}, kBit63 | 1, 4, {{2, 2}, {0, 1}, {1, 1}}},
      {"a full mask scores 64", {kAll, LowBits(63)}, kAll, 2, {{0, 64}, {1, 63}}},
  };
  return cases;
}

}  // namespace velmoor::test
