// The tag index file: a 32-byte little-endian header followed directly by
// 24-byte records whose last 8 bytes are the record's tag mask. Header only,
// so tools that write or print these files share the layout and the checks
// with the reader.
//
//   header  0  u32 magic "VMGI"     16  u64 record count (1..2^32-1)
//           4  u32 version 1        24  u32 record size 24
//           8  8 bytes reserved     28  4 bytes reserved
//   record  0  16 bytes free for the writer (never read here)
//          16  u64 tag mask
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace velmoor {

inline constexpr uint32_t kTagIndexMagic = 0x49474D56;  // "VMGI" read little-endian
inline constexpr uint32_t kTagIndexVersion = 1;
inline constexpr uint64_t kTagIndexHeaderSize = 32;
inline constexpr uint32_t kTagIndexRecordSize = 24;
inline constexpr uint64_t kTagIndexMaxRecords = 0xFFFFFFFFu;

inline constexpr size_t kTagIndexMagicOffset = 0;
inline constexpr size_t kTagIndexVersionOffset = 4;
inline constexpr size_t kTagIndexRecordCountOffset = 16;
inline constexpr size_t kTagIndexRecordSizeOffset = 24;
inline constexpr size_t kTagRecordIdSize = 16;  // the free bytes at the start of a record
inline constexpr size_t kTagRecordMaskOffset = 16;

// Unaligned little-endian access; the file may sit at any address.
inline uint32_t LoadLe32(const std::byte* p) {
  if constexpr (std::endian::native == std::endian::little) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  } else {
    return uint32_t{std::to_integer<uint8_t>(p[0])} | (uint32_t{std::to_integer<uint8_t>(p[1])} << 8) |
           (uint32_t{std::to_integer<uint8_t>(p[2])} << 16) | (uint32_t{std::to_integer<uint8_t>(p[3])} << 24);
  }
}

inline uint64_t LoadLe64(const std::byte* p) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  } else {
    return uint64_t{LoadLe32(p)} | (uint64_t{LoadLe32(p + 4)} << 32);
  }
}

inline void StoreLe32(std::byte* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::byte>(v >> (8 * i));
}

inline void StoreLe64(std::byte* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::byte>(v >> (8 * i));
}

// Why a file is not a tag index, in the order the checks run.
enum class TagIndexFault {
  kNone,
  kShorterThanHeader,
  kMagic,
  kVersion,
  kRecordSize,
  kRecordCount,  // 0, or more than 2^32 - 1
  kFileSize,     // not exactly header + 24 x record count
};

// Checks a header (at least kTagIndexHeaderSize bytes) against the size of
// the whole file; on kNone, recordCount holds the record count.
inline TagIndexFault CheckTagIndexHeader(const std::byte* header, uint64_t fileSize, uint64_t& recordCount) {
  recordCount = 0;
  if (fileSize < kTagIndexHeaderSize) return TagIndexFault::kShorterThanHeader;
  if (LoadLe32(header + kTagIndexMagicOffset) != kTagIndexMagic) return TagIndexFault::kMagic;
  if (LoadLe32(header + kTagIndexVersionOffset) != kTagIndexVersion) return TagIndexFault::kVersion;
  if (LoadLe32(header + kTagIndexRecordSizeOffset) != kTagIndexRecordSize) return TagIndexFault::kRecordSize;
  const uint64_t count = LoadLe64(header + kTagIndexRecordCountOffset);
  if (count == 0 || count > kTagIndexMaxRecords) return TagIndexFault::kRecordCount;
  // count < 2^32, so this cannot wrap.
  if (fileSize != kTagIndexHeaderSize + kTagIndexRecordSize * count) return TagIndexFault::kFileSize;
  recordCount = count;
  return TagIndexFault::kNone;
}

// The same for a whole file's bytes.
inline TagIndexFault CheckTagIndex(std::span<const std::byte> file, uint64_t& recordCount) {
  recordCount = 0;
  if (file.size() < kTagIndexHeaderSize) return TagIndexFault::kShorterThanHeader;
  return CheckTagIndexHeader(file.data(), file.size(), recordCount);
}

inline const std::byte* TagRecordAt(std::span<const std::byte> file, uint64_t index) {
  return file.data() + kTagIndexHeaderSize + kTagIndexRecordSize * index;
}

// Writes a valid header for recordCount records; reserved bytes become 0.
inline void WriteTagIndexHeader(std::byte* header, uint64_t recordCount) {
  std::memset(header, 0, kTagIndexHeaderSize);
  StoreLe32(header + kTagIndexMagicOffset, kTagIndexMagic);
  StoreLe32(header + kTagIndexVersionOffset, kTagIndexVersion);
  StoreLe64(header + kTagIndexRecordCountOffset, recordCount);
  StoreLe32(header + kTagIndexRecordSizeOffset, kTagIndexRecordSize);
}

}  // namespace velmoor
