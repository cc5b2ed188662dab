#include "tools/velmoor-tags/tool.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <fstream>

#include "gpu/tags/tag_index_format.h"
#include "tools/velmoor-tags/index_file.h"
#include "tools/velmoor-tags/record_text.h"
#include "tools/velmoor-tags/replace_file.h"
#include "tools/velmoor-tags/utf8_path.h"
#include "velmoor/gpu.h"

namespace velmoor::tools {
namespace {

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

int Write(const std::string& inputName, const std::string& outputName, const ToolContext& io) {
  std::ifstream in(PathOf(inputName), std::ios::binary);
  if (!in) {
    std::fprintf(io.err, "velmoor-tags: cannot open %s\n", inputName.c_str());
    return 1;
  }
  std::vector<std::byte> bytes(kTagIndexHeaderSize);
  uint64_t count = 0;
  std::string line, error;
  for (uint64_t number = 1; std::getline(in, line); ++number) {
    RecordLine record;
    if (!ParseRecordLine(line, record, error)) {
      std::fprintf(io.err, "velmoor-tags: %s line %" PRIu64 ": %s\n", inputName.c_str(), number, error.c_str());
      return 1;
    }
    if (record.blank) continue;
    if (count == kTagIndexMaxRecords) {
      std::fprintf(io.err, "velmoor-tags: %s line %" PRIu64 ": more than %" PRIu64 " records\n", inputName.c_str(), number,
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
    std::fprintf(io.err, "velmoor-tags: cannot read %s\n", inputName.c_str());
    return 1;
  }
  if (count == 0) {
    std::fprintf(io.err, "velmoor-tags: %s has no records; a tag index holds at least one\n", inputName.c_str());
    return 1;
  }
  WriteTagIndexHeader(bytes.data(), count);
  if (!ReplaceFile(PathOf(outputName), bytes, error)) {
    std::fprintf(io.err, "velmoor-tags: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(io.out, "%s: %" PRIu64 " records\n", outputName.c_str(), count);
  return 0;
}

RecordId IdOf(const std::byte* record) {
  RecordId id;
  std::copy(record, record + id.size(), reinterpret_cast<std::byte*>(id.data()));
  return id;
}

int Show(const std::string& name, const ToolContext& io) {
  IndexFile index;
  if (!index.Load(name, io.err)) return 1;
  std::fprintf(io.out, "%s: tag index version %u, %" PRIu64 " records of %u bytes\n", name.c_str(), kTagIndexVersion, index.RecordCount(),
               kTagIndexRecordSize);
  std::fprintf(io.out, "%10s  %-16s  %-18s  %s\n", "index", "id", "mask", "tags");
  for (uint64_t i = 0; i < index.RecordCount(); ++i) {
    const uint64_t mask = index.MaskAt(i);
    std::fprintf(io.out, "%10" PRIu64 "  %-16s  0x%016" PRIx64 "  %s\n", i, FormatId(IdOf(index.RecordAt(i))).c_str(), mask,
                 FormatTags(mask).c_str());
  }
  return 0;
}

bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t& value) {
  if (text.empty() || text.size() > 20 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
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
    case VELMOOR_INVALID_ARGUMENT:
      return "an argument was refused";
    case VELMOOR_NO_ADAPTER:
      return "no usable GPU adapter";
    case VELMOOR_OVER_BUDGET:
      return "the budget is below 16 bytes per record";
    case VELMOOR_GPU_FAILURE:
      return "a GPU step failed or memory ran out";
    case VELMOOR_FILE_INVALID:
      return "the file cannot be opened or is not a tag index file";
  }
  return "unknown result";
}

// The answer is the file's that the tool read only when every entry names
// one of its records with that record's own score, and the file is still
// the one read: otherwise the search saw another version of it.
bool AnswerIsFromTheFileRead(const IndexFile& index, uint64_t query, const std::vector<uint32_t>& indices,
                             const std::vector<uint32_t>& scores, uint32_t found) {
  if (found > indices.size()) return false;
  for (uint32_t r = 0; r < found; ++r) {
    if (indices[r] >= index.RecordCount()) return false;
    if (scores[r] != static_cast<uint32_t>(std::popcount(index.MaskAt(indices[r]) & query))) return false;
  }
  return index.StillTheSame();
}

int Query(const std::string& name, const std::string& tags, const std::string& kText, const std::string* budgetText,
          const ToolContext& io) {
  uint64_t query = 0, k = 0, budget = UINT64_MAX;
  std::string error;
  if (!ParseTags(tags, query, error)) {
    std::fprintf(io.err, "velmoor-tags: TAGS: %s\n", error.c_str());
    return 2;
  }
  if (query == 0) {
    std::fprintf(io.err, "velmoor-tags: TAGS: the query has no tags\n");
    return 2;
  }
  if (!ParseUnsigned(kText, UINT32_MAX, k) || k == 0) {
    std::fprintf(io.err, "velmoor-tags: K must be 1 to 4294967295, not '%s'\n", kText.c_str());
    return 2;
  }
  if (budgetText != nullptr && !ParseUnsigned(*budgetText, UINT64_MAX, budget)) {
    std::fprintf(io.err, "velmoor-tags: BUDGET must be a number of bytes, not '%s'\n", budgetText->c_str());
    return 2;
  }

  // The ids are printed from the file; reading it first also explains a bad file.
  IndexFile index;
  if (!index.Load(name, io.err)) return 1;
  // No answer is longer than the record count, so no more room is needed.
  const auto room = static_cast<uint32_t>(std::min(k, index.RecordCount()));
  std::vector<uint32_t> indices(room), scores(room);
  uint32_t found = 0;
  const uint32_t result = io.topTags(index.ExportPath(), query, room, indices.data(), scores.data(), &found, budget);
  const bool changed = result == VELMOOR_OK ? !AnswerIsFromTheFileRead(index, query, indices, scores, found)
                                            : result == VELMOOR_FILE_INVALID && !index.StillTheSame();
  if (changed) {
    std::fprintf(io.err, "velmoor-tags: %s changed during the query; run it again\n", name.c_str());
    return 1;
  }
  if (result != VELMOOR_OK) {
    std::fprintf(io.err, "velmoor-tags: query failed (%u): %s\n", result, DescribeResult(result));
    return 1;
  }
  if (found == 0) {
    std::fprintf(io.out, "no record shares a tag with the query\n");
    return 0;
  }
  std::fprintf(io.out, "%10s  %5s  %s\n", "index", "score", "id");
  for (uint32_t r = 0; r < found; ++r)
    std::fprintf(io.out, "%10u  %5u  %s\n", indices[r], scores[r], FormatId(IdOf(index.RecordAt(indices[r]))).c_str());
  return 0;
}

}  // namespace

int RunTool(const std::vector<std::string>& args, const ToolContext& context) {
  const std::string command = args.size() > 1 ? args[1] : "";
  if (command == "write" && args.size() == 4) return Write(args[2], args[3], context);
  if (command == "show" && args.size() == 3) return Show(args[2], context);
  if (command == "query" && (args.size() == 5 || args.size() == 6))
    return Query(args[2], args[3], args[4], args.size() == 6 ? &args[5] : nullptr, context);
  if (command == "help" || command == "--help" || command == "-h") {
    std::fputs(kUsage, context.out);
    return 0;
  }
  std::fputs(kUsage, context.err);
  return 2;
}

}  // namespace velmoor::tools
