// Random bytes written as a file and read back as a tag index: the reader
// answers VELMOOR_OK or VELMOOR_FILE_INVALID and nothing else, and on
// VELMOOR_OK every mask is the one stored.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "common/result.h"
#include "gpu/tags/tag_index_format.h"
#include "gpu/tags/tag_index_reader.h"

namespace {

std::filesystem::path g_file;
std::basic_string<VelmoorChar16> g_path;

void RemoveFile() {
  std::error_code ignored;
  std::filesystem::remove(g_file, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // One file per process, so parallel fuzzing jobs do not share it.
  char name[48];
  std::snprintf(name, sizeof name, "fuzz_tag_index_%08x.vmgi", static_cast<unsigned>(std::random_device{}()));
  g_file = std::filesystem::temp_directory_path() / name;
  const std::u16string utf16 = g_file.u16string();
  g_path.assign(utf16.begin(), utf16.end());
  std::atexit(RemoveFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(g_file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
  }
  velmoor::WorkingArray<uint64_t> masks;
  const uint32_t result = velmoor::ReadTagMasks(g_path.c_str(), masks);
  if (result != velmoor::kOk && result != velmoor::kFileInvalid) std::abort();

  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
  uint64_t count = 0;
  const bool valid = velmoor::CheckTagIndex(bytes, count) == velmoor::TagIndexFault::kNone;
  if (valid != (result == velmoor::kOk)) std::abort();
  if (!valid) {
    if (masks.size() != 0) std::abort();
    return 0;
  }
  if (masks.size() != count) std::abort();
  for (uint64_t i = 0; i < count; ++i)
    if (masks[i] != velmoor::LoadLe64(velmoor::TagRecordAt(bytes, i) + velmoor::kTagRecordMaskOffset)) std::abort();
  return 0;
}
