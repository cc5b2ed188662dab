#include "tools/velmoor-tags/query.h"

#include <algorithm>
#include <bit>
#include <cinttypes>

#include "gpu/tags/tag_hits.h"
#include "tools/velmoor-tags/cpu_query.h"
#include "tools/velmoor-tags/display_text.h"
#include "tools/velmoor-tags/file_names.h"
#include "tools/velmoor-tags/hit_records.h"
#include "tools/velmoor-tags/index_file.h"
#include "tools/velmoor-tags/record_text.h"
#include "velmoor/gpu.h"

namespace velmoor::tools {
namespace {

constexpr uint64_t kMaxThreads = 1024;

struct QueryLine {
  bool cpu = false;
  uint64_t threads = 0;  // 0: one per core
  uint64_t budget = UINT64_MAX;
  bool threadsGiven = false, budgetGiven = false;
  std::vector<std::string> files;
  uint64_t query = 0;
  uint32_t k = 0;
};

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

// Options come first; the last two words are TAGS and K, the words between
// them and the options the files. Says what is wrong on `err` and returns
// false for a command line to refuse with status 2.
bool ParseQueryLine(const std::vector<std::string>& args, QueryLine& line, std::FILE* err) {
  size_t at = 0;
  for (; at < args.size() && args[at].starts_with("--"); at += 2) {
    const std::string& option = args[at];
    if (option != "--engine" && option != "--threads" && option != "--budget") {
      std::fprintf(err, "velmoor-tags: unknown option %s\n", option.c_str());
      return false;
    }
    if (at + 1 >= args.size()) {
      std::fprintf(err, "velmoor-tags: %s needs a value\n", option.c_str());
      return false;
    }
    const std::string& value = args[at + 1];
    if (option == "--engine") {
      if (value != "cpu" && value != "gpu") {
        std::fprintf(err, "velmoor-tags: --engine must be cpu or gpu, not '%s'\n", value.c_str());
        return false;
      }
      line.cpu = value == "cpu";
    } else if (option == "--threads") {
      if (!ParseUnsigned(value, kMaxThreads, line.threads) || line.threads == 0) {
        std::fprintf(err, "velmoor-tags: --threads must be 1 to %" PRIu64 ", not '%s'\n", kMaxThreads, value.c_str());
        return false;
      }
      line.threadsGiven = true;
    } else {
      if (!ParseUnsigned(value, UINT64_MAX, line.budget)) {
        std::fprintf(err, "velmoor-tags: --budget must be a number of bytes, not '%s'\n", value.c_str());
        return false;
      }
      line.budgetGiven = true;
    }
  }
  if (line.cpu ? line.budgetGiven : line.threadsGiven) {
    std::fprintf(err, "velmoor-tags: %s\n",
                 line.cpu ? "--budget is GPU memory; it applies to --engine gpu only" : "--threads applies to --engine cpu only");
    return false;
  }
  if (args.size() < at + 3) {
    std::fprintf(err, "velmoor-tags: query needs FILE... TAGS K\n");
    return false;
  }
  line.files.assign(args.begin() + static_cast<std::ptrdiff_t>(at), args.end() - 2);
  const std::string& tags = args[args.size() - 2];
  const std::string& kText = args.back();
  std::string error;
  if (!ParseTags(tags, line.query, error)) {
    std::fprintf(err, "velmoor-tags: TAGS: %s\n", error.c_str());
    return false;
  }
  if (line.query == 0) {
    std::fprintf(err, "velmoor-tags: TAGS: the query has no tags\n");
    return false;
  }
  uint64_t k = 0;
  if (!ParseUnsigned(kText, UINT32_MAX, k) || k == 0) {
    std::fprintf(err, "velmoor-tags: K must be 1 to 4294967295, not '%s'\n", kText.c_str());
    return false;
  }
  line.k = static_cast<uint32_t>(k);
  if (line.files.size() > UINT32_MAX) {
    std::fprintf(err, "velmoor-tags: too many files\n");
    return false;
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

int Changed(const std::string& name, std::FILE* err) {
  std::fprintf(err, "velmoor-tags: %s changed during the query; run it again\n", Printable(name).c_str());
  return 1;
}

// One export call per file, each asked for k: the best k of all lie within
// the files' own best k. The file stays open from before the search until
// its hits' records are read back, which must give the search's scores,
// and the file must then still be the one its name names: otherwise the
// search saw another version of it. Once all are done every name is looked
// up again, so that the answer is that of all the files as they stood
// together, not of one before another was replaced.
int QueryOnGpu(const QueryLine& line, const ToolContext& io, std::vector<ShownHit>& hits) {
  std::vector<FileIdentity> read(line.files.size());
  for (uint32_t f = 0; f < line.files.size(); ++f) {
    const std::string& name = line.files[f];
    IndexFile index;
    std::string error;
    if (!index.Open(name, error)) {
      if (index.KeptChanging()) return Changed(name, io.err);
      std::fprintf(io.err, "velmoor-tags: %s\n", error.c_str());
      return 1;
    }
    read[f] = index.Identity();
    // No answer is longer than the record count, so no more room is needed.
    const auto room = static_cast<uint32_t>(std::min<uint64_t>(line.k, index.RecordCount()));
    std::vector<uint32_t> indices(room), scores(room);
    uint32_t found = 0;
    const uint32_t result = io.topTags(index.ExportPath(), line.query, room, indices.data(), scores.data(), &found, line.budget);
    std::vector<TagHit> fileHits;
    for (uint32_t r = 0; result == VELMOOR_OK && r < found && r < room; ++r) fileHits.push_back({scores[r], f, indices[r]});
    const bool changed =
        result == VELMOOR_OK
            ? found > room || !ReadHitRecords(index.Source(), index.RecordCount(), line.query, fileHits, hits) || !index.StillTheSame()
            : result == VELMOOR_FILE_INVALID && !index.StillTheSame();
    if (changed) return Changed(name, io.err);
    if (result != VELMOOR_OK) {
      std::fprintf(io.err, "velmoor-tags: query of %s failed (%u): %s\n", Printable(name).c_str(), result, DescribeResult(result));
      return 1;
    }
  }
  for (uint32_t f = 0; f < line.files.size(); ++f) {
    FileIdentity now;
    if (!IdentifyPath(ExportPath(line.files[f]).c_str(), now) || !(now == read[f])) return Changed(line.files[f], io.err);
  }
  KeepBestShownHits(hits, line.k);
  return 0;
}

void Print(const QueryLine& line, const std::vector<ShownHit>& hits, std::FILE* out) {
  if (hits.empty()) {
    std::fprintf(out, "no record shares a tag with the query\n");
    return;
  }
  // One file: index, score, id. Several: the file first, padded to the widest.
  const bool several = line.files.size() > 1;
  size_t width = 4;
  for (const std::string& name : line.files) width = std::max(width, std::min<size_t>(PrintableWidth(name), 200));
  const auto padded = [&](const std::string& shown, size_t shownWidth) {
    return shown + std::string(width - std::min(width, shownWidth), ' ');
  };
  if (several) std::fprintf(out, "%s  ", padded("file", 4).c_str());
  std::fprintf(out, "%10s  %5s  %s\n", "index", "score", "id");
  for (const ShownHit& shown : hits) {
    const std::string& name = line.files[shown.hit.file];
    if (several) std::fprintf(out, "%s  ", padded(Printable(name), PrintableWidth(name)).c_str());
    std::fprintf(out, "%10u  %5u  %s\n", shown.hit.index, shown.hit.score, FormatId(shown.id).c_str());
  }
}

}  // namespace

int Query(const std::vector<std::string>& args, const ToolContext& io) {
  QueryLine line;
  if (!ParseQueryLine(args, line, io.err)) return 2;
  std::vector<ShownHit> hits;
  if (line.cpu) {
    // 0 asks the search for one thread per core.
    const auto threads = static_cast<unsigned>(line.threadsGiven ? line.threads : 0);
    std::string error;
    if (!QueryOnCpu(line.files, line.query, line.k, threads, io.searchTagFiles, hits, error)) {
      std::fprintf(io.err, "velmoor-tags: %s\n", error.c_str());
      return 1;
    }
  } else if (const int status = QueryOnGpu(line, io, hits); status != 0) {
    return status;
  }
  Print(line, hits, io.out);
  return 0;
}

}  // namespace velmoor::tools
