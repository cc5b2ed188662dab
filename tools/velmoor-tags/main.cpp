// velmoor-tags: writes tag index files from text, prints them, and runs a
// top-K query through VelmoorGpu_TopTags. The text form is described in
// record_text.h and printed by `velmoor-tags help`.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "gpu/tags/tag_index_format.h"
#include "tools/velmoor-tags/arguments.h"
#include "tools/velmoor-tags/record_text.h"
#include "velmoor/gpu.h"

namespace velmoor::tools {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage:\n"
    "  velmoor-tags write INPUT.txt OUT.vmgi    write a tag index file from text\n"
    "  velmoor-tags show FILE                   print a tag index file's header and records\n"
    "  velmoor-tags query FILE TAGS K [BUDGET]  the K records sharing most TAGS, on the GPU\n"
    "\n"
    "INPUT.txt holds one record per line; blank lines and '#' comments are skipped:\n"
    "  id=apple 0 2 17       tags as bit numbers 0..63, separated by spaces or commas\n"
    "  id=pear,0x8001,5      a hex mask (0x + up to 16 digits) adds all of its bits\n"
    "  3 4                   no id: the record's 16 free bytes stay zero\n"
    "  0x0                   a record with no tags\n"
    "An id is 1 to 16 printable ASCII characters without ',' or '#'.\n"
    "TAGS is a list in the same form, as one argument (\"2,17\" or 0x20004).\n"
    "BUDGET is the GPU memory the query may use in bytes (16 per record; default: no limit).\n";

fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

bool ReadWholeFile(const fs::path& path, std::vector<std::byte>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0);
  bytes.resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  return static_cast<bool>(in);
}

const char* Describe(TagIndexFault fault) {
  switch (fault) {
    case TagIndexFault::kNone: return "valid";
    case TagIndexFault::kShorterThanHeader: return "shorter than the 32-byte header";
    case TagIndexFault::kMagic: return "the magic is not \"VMGI\"";
    case TagIndexFault::kVersion: return "the version is not 1";
    case TagIndexFault::kRecordSize: return "the record size is not 24";
    case TagIndexFault::kRecordCount: return "the record count is not 1 to 4294967295";
    case TagIndexFault::kFileSize: return "the file size is not 32 + 24 x record count";
  }
  return "unknown";
}

// Writes to a fresh name beside `path` and renames it into place, so `path`
// is either untouched or complete.
bool WriteFileWhole(const fs::path& path, const std::vector<std::byte>& bytes, std::string& error) {
  std::random_device entropy;
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(entropy()));
  fs::path temporary = path;
  temporary += suffix;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot create " + temporary.string();
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code failed;
  fs::rename(temporary, path, failed);
  if (failed) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    error = "cannot replace " + path.string() + ": " + failed.message();
    return false;
  }
  return true;
}

int Write(const std::string& inputName, const std::string& outputName) {
  std::ifstream in(PathOf(inputName), std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "velmoor-tags: cannot open %s\n", inputName.c_str());
    return 1;
  }
  std::vector<std::byte> bytes(kTagIndexHeaderSize);
  uint64_t count = 0;
  std::string line, error;
  for (uint64_t number = 1; std::getline(in, line); ++number) {
    RecordLine record;
    if (!ParseRecordLine(line, record, error)) {
      std::fprintf(stderr, "velmoor-tags: %s line %" PRIu64 ": %s\n", inputName.c_str(), number, error.c_str());
      return 1;
    }
    if (record.blank) continue;
    if (count == kTagIndexMaxRecords) {
      std::fprintf(stderr, "velmoor-tags: %s line %" PRIu64 ": more than %" PRIu64 " records\n", inputName.c_str(), number,
                   kTagIndexMaxRecords);
      return 1;
    }
    std::byte encoded[kTagIndexRecordSize];
    std::copy(record.id.begin(), record.id.end(), reinterpret_cast<uint8_t*>(encoded));
    StoreLe64(encoded + kTagRecordMaskOffset, record.mask);
    bytes.insert(bytes.end(), encoded, encoded + kTagIndexRecordSize);
    ++count;
  }
  if (in.bad()) {
    std::fprintf(stderr, "velmoor-tags: cannot read %s\n", inputName.c_str());
    return 1;
  }
  if (count == 0) {
    std::fprintf(stderr, "velmoor-tags: %s has no records; a tag index holds at least one\n", inputName.c_str());
    return 1;
  }
  WriteTagIndexHeader(bytes.data(), count);
  if (!WriteFileWhole(PathOf(outputName), bytes, error)) {
    std::fprintf(stderr, "velmoor-tags: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %" PRIu64 " records\n", outputName.c_str(), count);
  return 0;
}

// Reads and checks a whole tag index file, explaining on stderr what is wrong.
bool LoadIndex(const std::string& name, std::vector<std::byte>& bytes, uint64_t& count) {
  if (!ReadWholeFile(PathOf(name), bytes)) {
    std::fprintf(stderr, "velmoor-tags: cannot read %s\n", name.c_str());
    return false;
  }
  if (const TagIndexFault fault = CheckTagIndex(bytes, count); fault != TagIndexFault::kNone) {
    std::fprintf(stderr, "velmoor-tags: %s is not a tag index file: %s\n", name.c_str(), Describe(fault));
    return false;
  }
  return true;
}

RecordId IdOf(const std::byte* record) {
  RecordId id;
  std::copy(record, record + id.size(), reinterpret_cast<std::byte*>(id.data()));
  return id;
}

int Show(const std::string& name) {
  std::vector<std::byte> bytes;
  uint64_t count = 0;
  if (!LoadIndex(name, bytes, count)) return 1;
  std::printf("%s: tag index version %u, %" PRIu64 " records of %u bytes\n", name.c_str(), kTagIndexVersion, count,
              kTagIndexRecordSize);
  std::printf("%10s  %-16s  %-18s  %s\n", "index", "id", "mask", "tags");
  for (uint64_t i = 0; i < count; ++i) {
    const std::byte* record = TagRecordAt(bytes, i);
    const uint64_t mask = LoadLe64(record + kTagRecordMaskOffset);
    std::printf("%10" PRIu64 "  %-16s  0x%016" PRIx64 "  %s\n", i, FormatId(IdOf(record)).c_str(), mask, FormatTags(mask).c_str());
  }
  return 0;
}

bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t& value) {
  if (text.empty() || text.size() > 20 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  value = 0;
  for (const char c : text) {
    const auto digit = static_cast<uint64_t>(c - '0');
    if (value > (max - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

const char* DescribeResult(uint32_t result) {
  switch (result) {
    case VELMOOR_INVALID_ARGUMENT: return "an argument was refused";
    case VELMOOR_NO_ADAPTER: return "no usable GPU adapter";
    case VELMOOR_OVER_BUDGET: return "the budget is below 16 bytes per record";
    case VELMOOR_GPU_FAILURE: return "a GPU step failed or memory ran out";
    case VELMOOR_FILE_INVALID: return "the file cannot be opened or is not a tag index file";
  }
  return "unknown result";
}

int Query(const std::string& name, const std::string& tags, const std::string& kText, const std::string* budgetText) {
  uint64_t query = 0, k = 0, budget = UINT64_MAX;
  std::string error;
  if (!ParseTags(tags, query, error)) {
    std::fprintf(stderr, "velmoor-tags: TAGS: %s\n", error.c_str());
    return 2;
  }
  if (query == 0) {
    std::fprintf(stderr, "velmoor-tags: TAGS: the query has no tags\n");
    return 2;
  }
  if (!ParseUnsigned(kText, UINT32_MAX, k) || k == 0) {
    std::fprintf(stderr, "velmoor-tags: K must be 1 to 4294967295, not '%s'\n", kText.c_str());
    return 2;
  }
  if (budgetText != nullptr && !ParseUnsigned(*budgetText, UINT64_MAX, budget)) {
    std::fprintf(stderr, "velmoor-tags: BUDGET must be a number of bytes, not '%s'\n", budgetText->c_str());
    return 2;
  }

  // The ids are printed from the file; reading it first also explains a bad file.
  std::vector<std::byte> bytes;
  uint64_t count = 0;
  if (!LoadIndex(name, bytes, count)) return 1;
  // No answer is longer than the record count, so no more room is needed.
  const auto room = static_cast<uint32_t>(std::min(k, count));
  std::vector<uint32_t> indices(room), scores(room);
  uint32_t found = 0;
  const std::u16string utf16 = PathOf(name).u16string();
  const std::basic_string<VelmoorChar16> path(utf16.begin(), utf16.end());
  const uint32_t result = VelmoorGpu_TopTags(path.c_str(), query, room, indices.data(), scores.data(), &found, budget);
  if (result != VELMOOR_OK) {
    std::fprintf(stderr, "velmoor-tags: query failed (%u): %s\n", result, DescribeResult(result));
    return 1;
  }
  if (found == 0) {
    std::printf("no record shares a tag with the query\n");
    return 0;
  }
  std::printf("%10s  %5s  %s\n", "index", "score", "id");
  for (uint32_t r = 0; r < found; ++r)
    std::printf("%10u  %5u  %s\n", indices[r], scores[r], FormatId(IdOf(TagRecordAt(bytes, indices[r]))).c_str());
  return 0;
}

int Run(const std::vector<std::string>& args) {
  const std::string command = args.size() > 1 ? args[1] : "";
  if (command == "write" && args.size() == 4) return Write(args[2], args[3]);
  if (command == "show" && args.size() == 3) return Show(args[2]);
  if (command == "query" && (args.size() == 5 || args.size() == 6))
    return Query(args[2], args[3], args[4], args.size() == 6 ? &args[5] : nullptr);
  if (command == "help" || command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace
}  // namespace velmoor::tools

int main(int argc, char** argv) {
  try {
    return velmoor::tools::Run(velmoor::tools::Utf8Arguments(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velmoor-tags: %s\n", e.what());
    return 1;
  }
}
