// Tag index files named by UTF-16 paths, as a scan opens them
// (tag_scan.h): each is opened and its header checked by the scan's
// threads as the scan reaches it, closed once all of it was read and it
// proved unchanged (kept open to the end where an open file shuts writers
// out), and at the end every path is looked up again, so that a file
// changed or replaced anywhere in the search is caught even when it was
// closed long before the last one was read. That last look waits, once for
// all files, until the most recently changed of them has been quiet
// (read_only_file.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "gpu/tags/read_only_file.h"
#include "gpu/tags/tag_scan.h"
#include "velmoor/types.h"

namespace velmoor {

class NamedTagFiles final : public TagScanFiles {
 public:
  // `paths` (count of them, none null) must outlive this. Throws std::bad_alloc.
  NamedTagFiles(const VelmoorChar16* const* paths, uint32_t count);

  uint32_t Count() const override { return count_; }
  uint32_t MaxOpen() const override { return maxOpen_; }
  bool Open(uint32_t file, uint64_t& records) override;
  ByteSource& Source(uint32_t file) noexcept override { return *open_[file]; }
  bool Finish(uint32_t file) noexcept override;
  uint32_t FirstChangedSinceRead(unsigned threads) noexcept override;

 private:
  const VelmoorChar16* const* paths_;
  uint32_t count_;
  uint32_t maxOpen_;
  std::vector<std::optional<ReadOnlyFile>> open_;
  std::vector<FileIdentity> read_;  // [file]: the version read, from its open on
  std::atomic<int64_t> newestChange_{INT64_MIN};
};

}  // namespace velmoor
