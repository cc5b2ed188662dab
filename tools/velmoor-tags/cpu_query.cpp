#include "tools/velmoor-tags/cpu_query.h"

#include <algorithm>
#include <map>
#include <new>

#include "gpu/tags/read_only_file.h"
#include "gpu/tags/tag_index_format.h"
#include "tools/velmoor-tags/display_text.h"
#include "tools/velmoor-tags/file_names.h"
#include "tools/velmoor-tags/index_file.h"

namespace velmoor::tools {
namespace {

constexpr uint32_t kNoFile = 0xFFFFFFFFu;

std::string Changed(const std::string& name) { return Printable(name) + " changed during the query; run it again"; }

// Why the search refused the file `name`, as far as the file as it is now tells.
std::string WhyRefused(const std::string& name) {
  IndexFile index;
  std::string error;
  return index.Open(name, error) || index.KeptChanging() ? Changed(name) : error;
}

uint64_t RecordsOfSize(uint64_t size) { return size < kTagIndexHeaderSize ? 0 : (size - kTagIndexHeaderSize) / kTagIndexRecordSize; }

class CpuQuery {
 public:
  CpuQuery(const std::vector<std::string>& names, uint64_t query) : names_(names), query_(query), before_(names.size()) {
    paths_.reserve(names.size());
    for (const std::string& name : names) paths_.push_back(ExportPath(name));
    for (const auto& path : paths_) pointers_.push_back(path.c_str());
  }

  bool Run(uint32_t k, unsigned threads, TagFilesSearch search, std::vector<ShownHit>& hits, std::string& error) {
    // What each name names before the search: the ids are read afterwards
    // from the same names, and only from these very versions.
    uint64_t records = 0;
    for (size_t f = 0; f < names_.size(); ++f) {
      if (IdentifyPath(pointers_[f], before_[f].identity)) {
        before_[f].known = true;
        records += RecordsOfSize(before_[f].identity.size);
      }
    }
    // Room for one hit more than the files held: a full list then says that
    // a file grew meanwhile, so the list may have been cut short.
    const auto room = static_cast<uint32_t>(std::min<uint64_t>(k, records + 1));
    std::vector<VelmoorTagHit> found(room);
    uint32_t count = 0, failed = kNoFile;
    const uint32_t result = search(pointers_.data(), static_cast<uint32_t>(names_.size()), query_, room, static_cast<uint32_t>(threads),
                                   found.data(), &count, &failed);
    if (result == VELMOOR_FILE_INVALID && failed < names_.size()) {
      error = WhyRefused(names_[failed]);
      return false;
    }
    if (result != VELMOOR_OK) {
      error = result == VELMOOR_GPU_FAILURE ? "not enough memory for the query" : "the search failed (" + std::to_string(result) + ")";
      return false;
    }
    if (count == room && room < k) {
      error = Changed(names_[FirstChangedFile()]);
      return false;
    }

    std::map<uint32_t, std::vector<TagHit>> byFile;
    for (uint32_t r = 0; r < count; ++r) byFile[found[r].file].push_back({found[r].score, found[r].file, found[r].index});
    for (const auto& [file, fileHits] : byFile) {
      if (!ReadIds(file, fileHits, hits)) {
        error = Changed(names_[file]);
        return false;
      }
    }
    KeepBestShownHits(hits, k);
    return true;
  }

 private:
  struct Before {
    bool known = false;
    FileIdentity identity;
  };

  bool ReadIds(uint32_t file, const std::vector<TagHit>& fileHits, std::vector<ShownHit>& hits) {
    ReadOnlyFile opened;
    return opened.Open(pointers_[file]) == OpenOutcome::kOpened && before_[file].known && opened.Identity() == before_[file].identity &&
           ReadHitRecords(opened, RecordsOfSize(opened.Size()), query_, fileHits, hits) && opened.Unchanged();
  }

  // The first file whose name no longer names what it named before the search.
  uint32_t FirstChangedFile() const {
    for (uint32_t f = 0; f < names_.size(); ++f) {
      FileIdentity now;
      if (!before_[f].known || !IdentifyPath(pointers_[f], now) || !(now == before_[f].identity)) return f;
    }
    return 0;  // changed and changed back: the first stands for them all
  }

  const std::vector<std::string>& names_;
  uint64_t query_;
  std::vector<std::basic_string<VelmoorChar16>> paths_;
  std::vector<const VelmoorChar16*> pointers_;
  std::vector<Before> before_;
};

}  // namespace

bool QueryOnCpu(const std::vector<std::string>& names, uint64_t query, uint32_t k, unsigned threads, TagFilesSearch search,
                std::vector<ShownHit>& hits, std::string& error) {
  hits.clear();
  try {
    CpuQuery run(names, query);
    if (run.Run(k, threads, search, hits, error)) return true;
    hits.clear();
    return false;
  } catch (const std::bad_alloc&) {
    hits.clear();
    error = "not enough memory for the query";
    return false;
  }
}

}  // namespace velmoor::tools
