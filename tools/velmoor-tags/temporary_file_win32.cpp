/*
 * Implements TemporaryFile with a deletion mark on the open handle in place of signal handlers.
 * Create opens the file and marks it, Write fills it, and Commit clears the mark, closes the
 * handle and moves the file over the target. The destructor cleans up whatever Commit did not
 * finish.
 */
#include <windows.h>

#include <cstdio>
#include <random>

#include "tools/velmoor-tags/temporary_file.h"

namespace velmoor::tools {
namespace {

// Needs a handle opened with DELETE access. The mark takes effect when the file is closed and can
// be withdrawn until then.
bool MarkForDeletion(HANDLE file, bool deleteIt) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deleteIt ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

}  // namespace

TemporaryFile::~TemporaryFile() {
  // Still marked for deletion unless committed: closing it removes it.
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  // Needed when Commit had already cleared the mark and closed the file but the move failed. In
  // other cases the file is normally gone and this call finds nothing.
  if (!committed_ && !path_.empty()) DeleteFileW(path_.c_str());
}

// The unnamed owner-only flag has no effect here.
bool TemporaryFile::Create(const std::filesystem::path& target, bool, int& error) {
  std::random_device entropy;
  for (int attempt = 0; attempt < 16; ++attempt) {
    wchar_t suffix[32];
    std::swprintf(suffix, sizeof suffix / sizeof suffix[0], L".tmp-%08x", static_cast<unsigned>(entropy()));
    std::filesystem::path path = target;
    path += suffix;
    // No sharing: nobody reads the bytes before they are complete.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
    if (file == INVALID_HANDLE_VALUE) {
      error = static_cast<int>(GetLastError());
      return false;
    }
    // The members are set before marking, so the destructor can clean up if that fails.
    target_ = target;
    path_ = std::move(path);
    handle_ = reinterpret_cast<intptr_t>(file);
    if (!MarkForDeletion(file, true)) {
      error = static_cast<int>(GetLastError());
      return false;  // the destructor removes it
    }
    return true;
  }
  error = ERROR_FILE_EXISTS;
  return false;
}

bool TemporaryFile::Write(const void* data, size_t size, int& error) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // WriteFile takes a 32-bit length, so larger data goes in pieces of at most 1 GiB: 2.5 GiB
    // takes at least three calls.
    const DWORD ask = size > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(size);
    DWORD wrote = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(handle_), bytes, ask, &wrote, nullptr) || wrote == 0) {
      error = static_cast<int>(GetLastError());
      return false;
    }
    bytes += wrote;
    size -= wrote;
  }
  return true;
}

bool TemporaryFile::Commit(bool setMode, std::filesystem::perms mode, int& error) {
  HANDLE file = reinterpret_cast<HANDLE>(handle_);
  // Must come before CloseHandle, which would otherwise delete the finished file.
  if (!MarkForDeletion(file, false)) {
    error = static_cast<int>(GetLastError());
    return false;
  }
  // The handle shares nothing, so the move by name would fail while it is open.
  CloseHandle(file);
  handle_ = -1;
  // Windows keeps one permission bit: read-only.
  if (setMode && (mode & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
    SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY);
  if (!MoveFileExW(path_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    error = static_cast<int>(GetLastError());
    // DeleteFileW refuses a read-only file, so the attribute set above is undone. The error code
    // is saved first because this call may change it.
    SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    return false;  // the destructor removes it
  }
  committed_ = true;
  return true;
}

}  // namespace velmoor::tools
