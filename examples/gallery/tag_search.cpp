// The gallery's tag search: a small generated tag index file beside the
// sheet, and its best records for one query, printed through
// VelmoorGpu_TopTags.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "examples/gallery/gallery.h"
#include "gpu/tags/tag_index_format.h"
#include "velmoor/gpu.h"

namespace gallery {

namespace {

constexpr uint32_t kRecords = 4096;
constexpr uint32_t kBest = 5;
constexpr uint64_t kQuery = 0xFFFF;  // tags 0 to 15

// Steps the state by a fixed odd constant and scrambles a copy of it, so a given seed yields the
// same sequence on every platform.
uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Record i is "item-<i>" with about 16 of the 64 tags, the same on every run.
bool WriteIndex(const std::filesystem::path& path) {
  // The vector starts zeroed, so the bytes a record does not set below are written as zeros.
  std::vector<std::byte> bytes(velmoor::kTagIndexHeaderSize + uint64_t{velmoor::kTagIndexRecordSize} * kRecords);
  velmoor::WriteTagIndexHeader(bytes.data(), kRecords);
  uint64_t state = 2024;
  for (uint32_t i = 0; i < kRecords; ++i) {
    std::byte* record = bytes.data() + velmoor::kTagIndexHeaderSize + uint64_t{velmoor::kTagIndexRecordSize} * i;
    // The extra byte holds snprintf's terminator, so an id may fill its whole field; the copy
    // below stops before the terminator.
    char id[velmoor::kTagRecordIdSize + 1] = {};
    std::snprintf(id, sizeof id, "item-%u", i);
    for (size_t b = 0; id[b] != 0; ++b) record[b] = static_cast<std::byte>(id[b]);
    // A bit survives the AND of two draws with chance 1/4, hence 64 / 4 = 16 tags on average. The
    // order in which the two calls run does not matter, since AND is symmetric.
    velmoor::StoreLe64(record + velmoor::kTagRecordMaskOffset, SplitMix64(state) & SplitMix64(state));
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

bool PrintTagSearch(const std::string& sheetPath) {
  const std::filesystem::path file = BesideSheet(sheetPath, "gallery-tags.vmgi");
  if (!WriteIndex(file)) {
    std::fprintf(stderr, "velmoor-gallery: cannot write %s\n", file.string().c_str());
    return false;
  }
  const std::u16string utf16 = file.u16string();
  // VelmoorChar16 need not be char16_t (DemoTitle returns a wide literal on Windows), so the units
  // are copied one by one into a string of the library's type.
  const std::basic_string<VelmoorChar16> path(utf16.begin(), utf16.end());
  uint32_t indices[kBest], scores[kBest], count = 0;
  const uint32_t result = VelmoorGpu_TopTags(path.c_str(), kQuery, kBest, indices, scores, &count, uint64_t{16} * kRecords);
  if (result != VELMOOR_OK) {
    std::fprintf(stderr, "velmoor-gallery: tag search over %s failed (result %u)\n", file.string().c_str(), result);
    return false;
  }
  // Only the first count entries are read from here on, as indices and scores start uninitialised.
  std::printf("tag search: the %u of %u records in %s sharing most of tags 0-15\n", count, kRecords, file.string().c_str());
  // The id is rebuilt from the index rather than read from the file, which works because
  // WriteIndex names record i "item-i".
  for (uint32_t r = 0; r < count; ++r) std::printf("  record %4u (id item-%u): %u tags shared\n", indices[r], indices[r], scores[r]);
  return true;
}

}  // namespace gallery
