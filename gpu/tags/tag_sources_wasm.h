// Tag index files held by JavaScript (Uint8Arrays or ArrayBuffers, one per
// file), which the WebAssembly module cannot see: the processor scan reads
// them through the module's import velmoor_tag_source_read, one chunk at a
// time, into its own memory. The bytes cannot change during a scan (nothing
// else runs while the module does), so no file is ever found changed.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gpu/tags/tag_index_format.h"
#include "gpu/tags/tag_scan.h"

extern "C" {
// Copies `bytes` bytes of source `source` from `offset` to `into`: 1, or 0
// when the source is shorter.
int32_t velmoor_tag_source_read(uint32_t source, double offset, void* into, uint32_t bytes);
}

namespace velmoor {

class JavaScriptTagSources final : public TagScanFiles {
 public:
  // `sizes[i]`: the byte length of source i. Throws std::bad_alloc.
  explicit JavaScriptTagSources(std::span<const uint64_t> sizes);

  uint32_t Count() const override { return static_cast<uint32_t>(sources_.size()); }
  uint32_t MaxOpen() const override { return Count() > 0 ? Count() : 1; }
  bool Open(uint32_t file, uint64_t& records) noexcept override;
  ByteSource& Source(uint32_t file) noexcept override { return sources_[file]; }
  bool Finish(uint32_t) noexcept override { return true; }
  uint32_t FirstChangedSinceRead(unsigned) noexcept override { return kNoFile; }

 private:
  class HeldBytes final : public ByteSource {
   public:
    HeldBytes(uint32_t index, uint64_t size) : index_(index), size_(size) {}
    uint64_t Size() const noexcept override { return size_; }
    bool ReadAt(uint64_t offset, std::span<std::byte> into) noexcept override;

   private:
    uint32_t index_;
    uint64_t size_;
  };

  std::vector<HeldBytes> sources_;
};

// Checks the header (the first 32 bytes, or fewer for a shorter source) of
// a source of `size` bytes.
TagIndexFault CheckTagSourceHeader(std::span<const std::byte> header, uint64_t size, uint64_t& recordCount);

}  // namespace velmoor
