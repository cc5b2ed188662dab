/*
 * Turns a path into one span over the file's pages by making a file handle, a mapping and a view,
 * each from the one before; a step that fails closes what exists so far.
 */
#include <windows.h>

#include <cstdint>
#include <limits>

#include "common/result.h"
#include "gpu/tags/mapped_file.h"

namespace velmoor {

uint32_t MapFileAndRead(const VelmoorChar16* path, uint64_t minimumSize, MappedFileReader read, void* context) {
  // Sharing only reads also refuses deletion and renaming while the handle is open.
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return kFileInvalid;

  LARGE_INTEGER size{};
  // Zero is refused even when minimumSize is 0, since CreateFileMappingW fails on an empty file.
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0 || static_cast<uint64_t>(size.QuadPart) < minimumSize ||
      static_cast<uint64_t>(size.QuadPart) > std::numeric_limits<size_t>::max() || size.QuadPart == 0) {
    CloseHandle(file);
    return kFileInvalid;
  }

  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) {
    CloseHandle(file);
    return kFileInvalid;
  }

  // Length 0 maps through to the mapping's end.
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (view == nullptr) {
    CloseHandle(mapping);
    CloseHandle(file);
    return kFileInvalid;
  }

  const uint32_t result = read({static_cast<const std::byte*>(view), static_cast<size_t>(size.QuadPart)}, context);
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  CloseHandle(file);
  return result;
}

}  // namespace velmoor
