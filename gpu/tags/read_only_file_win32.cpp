#include <windows.h>

#include <cstdint>
#include <cstring>

#include "gpu/tags/read_only_file.h"

namespace velmoor {

// Read sharing only: while a file is held, no one can open it for writing.
const bool kOpenFilesShutOutWriters = true;

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;  // FILETIME and LARGE_INTEGER times count 100 ns

void SplitTicks(int64_t ticks, int64_t& seconds, int64_t& nanoseconds) {
  seconds = ticks / kTicksPerSecond;
  nanoseconds = ticks % kTicksPerSecond * 100;
}

bool IdentityOf(HANDLE file, FileIdentity& out) {
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO times{};
  if (!GetFileInformationByHandle(file, &info) || !GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times)) return false;
  out.volume = info.dwVolumeSerialNumber;
  out.file = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  out.size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  SplitTicks(times.LastWriteTime.QuadPart, out.modifiedSeconds, out.modifiedNanoseconds);
  SplitTicks(times.ChangeTime.QuadPart, out.changedSeconds, out.changedNanoseconds);
  return true;
}

bool IsDirectory(const VelmoorChar16* path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

ReadOnlyFile::~ReadOnlyFile() {
  ReleaseBytes();
  if (file_ != -1) CloseHandle(reinterpret_cast<HANDLE>(file_));
}

void ReadOnlyFile::ReleaseBytes() noexcept {
  if (view_ != nullptr) UnmapViewOfFile(view_);
  if (mapping_ != nullptr) CloseHandle(mapping_);
  view_ = nullptr;
  mapping_ = nullptr;
}

OpenOutcome ReadOnlyFile::Open(const VelmoorChar16* path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    openError_ = static_cast<int>(GetLastError());
    return IsDirectory(path) ? OpenOutcome::kNotRegularFile : OpenOutcome::kCannotOpen;
  }
  file_ = reinterpret_cast<intptr_t>(file);
  // Pipes, consoles and devices open too; only disk files are read.
  if (GetFileType(file) != FILE_TYPE_DISK) return OpenOutcome::kNotRegularFile;
  if (!IdentityOf(file, identity_)) {
    openError_ = static_cast<int>(GetLastError());
    return OpenOutcome::kCannotOpen;
  }
  if (identity_.size == 0) return OpenOutcome::kOpened;  // nothing to map; an empty mapping cannot be made
  if (identity_.size > SIZE_MAX) {
    openError_ = ERROR_FILE_TOO_LARGE;
    return OpenOutcome::kCannotOpen;
  }
  mapping_ = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping_ != nullptr) view_ = static_cast<const std::byte*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
  if (view_ != nullptr) return OpenOutcome::kOpened;
  openError_ = static_cast<int>(GetLastError());
  return OpenOutcome::kCannotOpen;
}

bool ReadOnlyFile::ReadAt(uint64_t offset, std::span<std::byte> into) noexcept {
  if (offset > identity_.size || into.size() > identity_.size - offset) return false;
  if (into.empty()) return true;
  if (view_ == nullptr) return false;
  std::memcpy(into.data(), view_ + offset, into.size());
  return true;
}

bool ReadOnlyFile::Unchanged() const noexcept {
  FileIdentity now;
  return file_ != -1 && IdentityOf(reinterpret_cast<HANDLE>(file_), now) && now == identity_;
}

// Nothing could write the file while it was held, so one look is enough.
bool ReadOnlyFile::ConfirmUnchanged() const noexcept { return Unchanged(); }

void WaitUntilQuiet(int64_t) noexcept {}

bool IdentifyPath(const VelmoorChar16* path, FileIdentity& out) {
  // No access asked and every sharing allowed: examining the file never stands in anyone's way.
  HANDLE file = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = IdentityOf(file, out);
  CloseHandle(file);
  return known;
}

}  // namespace velmoor
