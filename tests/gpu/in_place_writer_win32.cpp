/*
 * Holds one file handle for the object's lifetime and writes each version through it, sharing the
 * file fully so that readers can open it meanwhile.
 */
#include <windows.h>

#include "tests/gpu/in_place_writer.h"

namespace velmoor::test {

InPlaceWriter::InPlaceWriter(const std::filesystem::path& path)
    : handle_(reinterpret_cast<intptr_t>(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))) {}

InPlaceWriter::~InPlaceWriter() {
  if (Open()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool InPlaceWriter::Open() const { return reinterpret_cast<HANDLE>(handle_) != INVALID_HANDLE_VALUE; }

bool InPlaceWriter::Write(const std::vector<std::byte>& bytes) {
  // The handle is not opened for overlapped I/O, so WriteFile takes the offset from here and still
  // finishes before it returns.
  OVERLAPPED at{};  // offset 0
  DWORD written = 0;
  return Open() && WriteFile(reinterpret_cast<HANDLE>(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written, &at) &&
         written == bytes.size();
}

}  // namespace velmoor::test
