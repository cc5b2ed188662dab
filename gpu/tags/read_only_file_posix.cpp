#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "gpu/tags/change_stamps.h"
#include "gpu/tags/file_name_bytes.h"
#include "gpu/tags/read_only_file.h"

namespace velmoor {

const bool kOpenFilesShutOutWriters = false;

namespace {

// Times the file's change time is looked at again while a file that keeps
// changing is opened, before the open gives up.
constexpr int kSettleLooks = 4;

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

// The clock local file systems stamp changes with, and its tick.
int64_t FileClockNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return int64_t{now.tv_sec} * kNanosecondsPerSecond + now.tv_nsec;
}

int64_t FileClockTick() {
  timespec tick{};
  if (clock_getres(CLOCK_REALTIME_COARSE, &tick) != 0) return 10'000'000;
  return std::max<int64_t>(int64_t{tick.tv_sec} * kNanosecondsPerSecond + tick.tv_nsec, 1);
}

void SleepNanoseconds(int64_t nanoseconds) {
  timespec left{static_cast<time_t>(nanoseconds / kNanosecondsPerSecond), static_cast<long>(nanoseconds % kNanosecondsPerSecond)};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

bool IdentifyOpen(int fd, FileIdentity& out) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return false;
  out = IdentityOf(info);
  return true;
}

}  // namespace

ReadOnlyFile::~ReadOnlyFile() {
  if (file_ >= 0) close(static_cast<int>(file_));
}

OpenOutcome ReadOnlyFile::Open(const VelmoorChar16* path) {
  std::string name;
  // A path with a lone surrogate that stands for no byte names no file.
  if (!FileNameBytesOf(path, name)) {
    openError_ = ENOENT;
    return OpenOutcome::kCannotOpen;
  }
  // Non-blocking so that opening a FIFO returns at once instead of waiting for a writer.
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    openError_ = errno;
    return errno == EISDIR ? OpenOutcome::kNotRegularFile : OpenOutcome::kCannotOpen;
  }
  file_ = fd;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    openError_ = errno;
    return OpenOutcome::kCannotOpen;
  }
  if (!S_ISREG(info.st_mode) || info.st_size < 0) return OpenOutcome::kNotRegularFile;
  identity_ = IdentityOf(info);
  // Changed within the file system's last step: a change made now could
  // leave the stamp as it is, so wait for the step to pass and look again.
  const int64_t tick = FileClockTick();
  for (int look = 0;; ++look) {
    const int64_t wait = SettleWait(ChangeStamp(identity_), FileClockNow(), tick);
    if (wait == 0) return OpenOutcome::kOpened;
    if (look == kSettleLooks) return OpenOutcome::kKeptChanging;
    SleepNanoseconds(wait);
    FileIdentity now;
    if (!IdentifyOpen(fd, now)) {
      openError_ = errno;
      return OpenOutcome::kCannotOpen;
    }
    if (now == identity_) return OpenOutcome::kOpened;
    identity_ = now;
  }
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
  FileIdentity now;
  return file_ >= 0 && IdentifyOpen(static_cast<int>(file_), now) && now == identity_;
}

bool ReadOnlyFile::ConfirmUnchanged() const noexcept {
  if (!Unchanged()) return false;
  if (QuietWait(ChangeStamp(identity_), FileClockNow(), FileClockTick()) == 0) return true;
  WaitUntilQuiet(ChangeStamp(identity_));
  return Unchanged();
}

void ReadOnlyFile::ReleaseBytes() noexcept {}

void WaitUntilQuiet(int64_t changeStamp) noexcept {
  const int64_t tick = FileClockTick();
  for (int64_t wait; (wait = QuietWait(changeStamp, FileClockNow(), tick)) > 0;) SleepNanoseconds(wait);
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
