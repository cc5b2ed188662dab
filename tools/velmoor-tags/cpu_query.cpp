#include "tools/velmoor-tags/cpu_query.h"

#include <algorithm>
#include <new>
#include <optional>

#include "gpu/tags/tag_scan.h"
#include "tools/velmoor-tags/index_file.h"
#include "tools/velmoor-tags/open_file_limit.h"

namespace velmoor::tools {
namespace {

// The named files, each opened and checked by the scan's threads as it
// reaches them, and closed once all of it was read and it proved unchanged.
class NamedIndexFiles final : public TagScanFiles {
 public:
  explicit NamedIndexFiles(const std::vector<std::string>& names)
      : names_(names), files_(names.size()), errors_(names.size()), maxOpen_(OpenFileAllowance()) {}

  uint32_t Count() const override { return static_cast<uint32_t>(names_.size()); }
  uint32_t MaxOpen() const override { return maxOpen_; }
  bool Open(uint32_t file, uint64_t& records) noexcept override {
    try {
      if (!files_[file].emplace().Open(names_[file], errors_[file])) return false;
    } catch (const std::bad_alloc&) {
      // errors_[file] is left empty: Error() says what it means.
      return false;
    }
    records = files_[file]->RecordCount();
    return true;
  }
  ByteSource& Source(uint32_t file) noexcept override { return files_[file]->Source(); }
  bool Finish(uint32_t file) noexcept override {
    const bool same = files_[file]->StillTheSame();
    files_[file].reset();
    return same;
  }

  // Why file `file` could not be opened.
  std::string OpenError(uint32_t file) const { return errors_[file].empty() ? "not enough memory to open " + names_[file] : errors_[file]; }

 private:
  const std::vector<std::string>& names_;
  std::vector<std::optional<IndexFile>> files_;
  std::vector<std::string> errors_;
  uint32_t maxOpen_;
};

}  // namespace

bool QueryOnCpu(const std::vector<std::string>& names, uint64_t query, uint32_t k, unsigned threads, std::vector<TagHit>& hits,
                std::string& error) {
  hits.clear();
  TagScanResult result;
  std::optional<NamedIndexFiles> files;
  try {
    files.emplace(names);
    result = ScanTagFiles(*files, query, k, threads);
  } catch (const std::bad_alloc&) {
    result.outcome = TagScanOutcome::kNoMemory;
  }
  switch (result.outcome) {
    case TagScanOutcome::kDone:
      hits = std::move(result.hits);
      return true;
    case TagScanOutcome::kOpenFailed:
      error = files->OpenError(result.failedFile);
      return false;
    case TagScanOutcome::kReadFailed:
    case TagScanOutcome::kChanged:
      error = names[result.failedFile] + " changed during the query; run it again";
      return false;
    case TagScanOutcome::kNoMemory:
      break;
  }
  error = "not enough memory for the query";
  return false;
}

}  // namespace velmoor::tools
