// A file read for one call without ever faulting, and what tells whether it
// changed meanwhile. Provided by each platform (read_only_file_<platform>.cpp):
// on POSIX the bytes come from pread, since a mapping of a file that another
// process truncates kills its reader; on Windows from a read-only mapping,
// which the share mode keeps safe, as no writer can open the file while it
// is held.
//
// What is seen. On Windows nothing can write the file while it is held (a
// writer that holds it already makes the open fail), except through a
// mapping made before. On POSIX writers are not kept out, and a change is
// told by the file's identity (size, times, inode), read on the open file:
// the open waits until the file's change time is old enough that any later
// change moves it (change_stamps.h), so every change that begins after the
// open is seen; a write already under way at the open is seen when the file
// changes again before it has been quiet for a while (ConfirmUnchanged), not
// when the writer stalls mid-write for longer, nor a write through a shared
// mapping to a page already written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "velmoor/types.h"

namespace velmoor {

// What identifies one version of a file: any write, truncation or
// replacement changes at least one field.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t file = 0;  // the inode, or the Windows file index
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;
  int64_t changedSeconds = 0;  // status change (POSIX ctime; Windows change time)
  int64_t changedNanoseconds = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Bytes of known size, read at any offset.
class ByteSource {
 public:
  virtual uint64_t Size() const noexcept = 0;
  // Fills `into` from `offset`; false on an error or when fewer bytes are there.
  virtual bool ReadAt(uint64_t offset, std::span<std::byte> into) noexcept = 0;

 protected:
  ~ByteSource() = default;
};

enum class OpenOutcome {
  kOpened,
  kCannotOpen,      // missing, not accessible, or a path no file can have
  kNotRegularFile,  // a directory, FIFO, device or socket
  kKeptChanging,    // it changed each time it was looked at while opened
};

// True where an open file keeps every writer out (Windows' read-only
// sharing), so a file held open needs no further look.
extern const bool kOpenFilesShutOutWriters;

class ReadOnlyFile final : public ByteSource {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Opens the NUL-terminated UTF-16 `path` for reading; other readers may
  // open it meanwhile, writers may not where the platform can say so. Never
  // waits: a FIFO without a writer is refused like any other file that is
  // not a regular one. Call once. Throws only std::bad_alloc (the path is
  // converted where the platform takes bytes: file_name_bytes.h).
  OpenOutcome Open(const VelmoorChar16* path);

  // The file as it was opened.
  const FileIdentity& Identity() const noexcept { return identity_; }
  uint64_t Size() const noexcept override { return identity_.size; }
  bool ReadAt(uint64_t offset, std::span<std::byte> into) noexcept override;

  // True while the open file is still the version that was opened: same
  // size, same times. (A rename over its path leaves it unchanged: what was
  // opened is still what is read.)
  bool Unchanged() const noexcept;
  // The last look after reading: Unchanged(), and for a file changed
  // shortly before, once more when it has been quiet (WaitUntilQuiet).
  bool ConfirmUnchanged() const noexcept;
  // Gives back what holds the bytes (Windows: the view and the mapping),
  // keeping the file open; ReadAt fails from then on.
  void ReleaseBytes() noexcept;

  // The system's error when Open said kCannotOpen (errno, or GetLastError).
  int OpenError() const noexcept { return openError_; }

 private:
  // Platform handles: a descriptor on POSIX; file, mapping and view on Windows.
  intptr_t file_ = -1;
  void* mapping_ = nullptr;
  const std::byte* view_ = nullptr;
  FileIdentity identity_;
  int openError_ = 0;
};

// The change time of `identity` in nanoseconds.
inline int64_t ChangeStamp(const FileIdentity& identity) { return identity.changedSeconds * 1'000'000'000 + identity.changedNanoseconds; }

// Returns once a file whose change time is `changeStamp` (ChangeStamp) has
// been quiet long enough for a writer still at work to have changed it
// again (change_stamps.h); at once where open files shut writers out. One
// wait for the newest of several files serves them all.
void WaitUntilQuiet(int64_t changeStamp) noexcept;

// The identity of the file that `path` names now; false when it names none
// that can be examined. Throws only std::bad_alloc.
bool IdentifyPath(const VelmoorChar16* path, FileIdentity& out);

}  // namespace velmoor
