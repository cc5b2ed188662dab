// Tag index files for tests, written into a folder of the test process's
// own under its working directory (inside the build tree), and the plain
// top-K rule they are checked against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "velmoor/types.h"

namespace velmoor::test {

// The bytes of a valid tag index file holding `masks`; the free bytes of every
// record are filled with a pattern (the reader must not care).
std::vector<std::byte> TagIndexBytes(const std::vector<uint64_t>& masks);

// Two versions of one file of kRecords records for rewrites in place: in
// `a` the first half has mask 0x1 and the rest 0x3, in `b` the reverse. A
// search for 0x3 with k = 2 answers (kRecords / 2, kRecords / 2 + 1) for
// `a` and (0, 1) for `b`; any other answer mixes them.
struct TwoVersions {
  static constexpr uint32_t kRecords = 32'768;
  std::vector<std::byte> a, b;
};
TwoVersions TwoVersionsOfOneFile();

// This process's own folder under the working directory, made on first use
// and removed with everything in it when the process ends. Its name is one
// that no other process has made, so test programs that run at the same time
// (two in one Wine prefix, say) never write into each other's files.
const std::filesystem::path& ProcessFolder();

// Removes `path` and everything in it, as far as it can: entries that vanish
// meanwhile, removed by someone else, count as removed, and each folder is
// listed once per pass of a few, so it ends whatever happens under it.
void RemoveTree(const std::filesystem::path& path) noexcept;

// A folder of fixture files inside ProcessFolder(), removed with everything
// in it when destroyed.
class FixtureFolder {
 public:
  explicit FixtureFolder(const std::string& name);
  ~FixtureFolder();
  FixtureFolder(const FixtureFolder&) = delete;
  FixtureFolder& operator=(const FixtureFolder&) = delete;

  std::filesystem::path Write(const std::filesystem::path& name, const std::vector<std::byte>& bytes) const;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A path as the exports take it: NUL-terminated UTF-16.
std::basic_string<VelmoorChar16> ToExportPath(const std::filesystem::path& path);
std::basic_string<VelmoorChar16> ToExportPath(const std::u16string& path);

struct ScoredRecord {
  uint32_t index;
  uint32_t score;
  bool operator==(const ScoredRecord&) const = default;
};

// The best list exactly as the rule states it: records in index order,
// linear scan for the first position with a lower score, insert, drop past k.
std::vector<ScoredRecord> InsertionTopK(const std::vector<uint32_t>& scores, uint32_t k);

std::vector<uint32_t> PopcountScores(const std::vector<uint64_t>& masks, uint64_t query);

// Searches whose answers follow from the rule, for any path that scores.
struct TopTagsCase {
  const char* what;
  std::vector<uint64_t> masks;
  uint64_t query;
  uint32_t k;
  std::vector<ScoredRecord> expected;
};
const std::vector<TopTagsCase>& TopTagsCases();

}  // namespace velmoor::test
