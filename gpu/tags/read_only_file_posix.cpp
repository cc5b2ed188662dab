#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "gpu/tags/file_name_bytes.h"
#include "gpu/tags/read_only_file.h"

namespace velmoor {
namespace {

FileIdentity IdentityOf(const struct stat& info) {
  FileIdentity identity;
  identity.volume = static_cast<uint64_t>(info.st_dev);
  identity.file = static_cast<uint64_t>(info.st_ino);
  identity.size = static_cast<uint64_t>(info.st_size);
  identity.modifiedSeconds = info.st_mtim.tv_sec;
  identity.modifiedNanoseconds = info.st_mtim.tv_nsec;
  identity.changedSeconds = info.st_ctim.tv_sec;
  identity.changedNanoseconds = info.st_ctim.tv_nsec;
  return identity;
}

}  // namespace

ReadOnlyFile::~ReadOnlyFile() {
  if (file_ >= 0) close(static_cast<int>(file_));
}

OpenOutcome ReadOnlyFile::Open(const VelmoorChar16* path) {
  std::string name;
  // A path with a lone surrogate that stands for no byte names no file.
  if (!FileNameBytesOf(path, name)) return OpenOutcome::kCannotOpen;
  // Non-blocking so that opening a FIFO returns at once instead of waiting for a writer.
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == EISDIR ? OpenOutcome::kNotRegularFile : OpenOutcome::kCannotOpen;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    close(fd);
    return OpenOutcome::kCannotOpen;
  }
  if (!S_ISREG(info.st_mode) || info.st_size < 0) {
    close(fd);
    return OpenOutcome::kNotRegularFile;
  }
  file_ = fd;
  identity_ = IdentityOf(info);
  return OpenOutcome::kOpened;
}

bool ReadOnlyFile::ReadAt(uint64_t offset, std::span<std::byte> into) noexcept {
  if (file_ < 0 || offset > identity_.size || into.size() > identity_.size - offset) return false;
  while (!into.empty()) {
    // Within off_t and one call's limit; a regular file's size fits off_t.
    const size_t ask = std::min<size_t>(into.size(), size_t{1} << 30);
    const ssize_t got = pread(static_cast<int>(file_), into.data(), ask, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;  // an error, or the file is shorter than it was
    into = into.subspan(static_cast<size_t>(got));
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

bool ReadOnlyFile::Unchanged() const noexcept {
  struct stat info {};
  return file_ >= 0 && fstat(static_cast<int>(file_), &info) == 0 && IdentityOf(info) == identity_;
}

bool IdentifyPath(const VelmoorChar16* path, FileIdentity& out) {
  std::string name;
  if (!FileNameBytesOf(path, name)) return false;
  struct stat info {};
  if (stat(name.c_str(), &info) != 0) return false;
  out = IdentityOf(info);
  return true;
}

}  // namespace velmoor
