/*
 * Lets the tag scan read sources held by JavaScript, checking each range against the source's size
 * before calling the import, and opens a source only if its header passes.
 */
#include "gpu/tags/tag_sources_wasm.h"

#include <array>

#include "gpu/tags/tag_index_format.h"

namespace velmoor {

JavaScriptTagSources::JavaScriptTagSources(std::span<const uint64_t> sizes) {
  sources_.reserve(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) sources_.emplace_back(static_cast<uint32_t>(i), sizes[i]);
}

bool JavaScriptTagSources::Open(uint32_t file, uint64_t& records) noexcept {
  std::array<std::byte, kTagIndexHeaderSize> header{};
  const uint64_t size = sources_[file].Size();
  // A 10-byte source is read for just 10 bytes, so the read stays in range and the header check
  // reports it as too short.
  const size_t headerBytes = size < header.size() ? static_cast<size_t>(size) : header.size();
  if (!sources_[file].ReadAt(0, std::span(header).first(headerBytes))) return false;
  return CheckTagSourceHeader(std::span(header).first(headerBytes), size, records) == TagIndexFault::kNone;
}

bool JavaScriptTagSources::HeldBytes::ReadAt(uint64_t offset, std::span<std::byte> into) noexcept {
  // Testing offset first keeps the subtraction from wrapping: at size 100 and offset 90, at most
  // 10 bytes pass.
  if (offset > size_ || into.size() > size_ - offset) return false;
  if (into.empty()) return true;
  return velmoor_tag_source_read(index_, static_cast<double>(offset), into.data(), static_cast<uint32_t>(into.size())) != 0;
}

TagIndexFault CheckTagSourceHeader(std::span<const std::byte> header, uint64_t size, uint64_t& recordCount) {
  // Cleared first, so a source that is too short leaves no stale count.
  recordCount = 0;
  if (size < kTagIndexHeaderSize || header.size() < kTagIndexHeaderSize) return TagIndexFault::kShorterThanHeader;
  return CheckTagIndexHeader(header.data(), size, recordCount);
}

}  // namespace velmoor
