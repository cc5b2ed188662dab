// A file read for one call without ever faulting, and what tells whether it
// changed meanwhile. Provided by each platform (read_only_file_<platform>.cpp):
// on POSIX the bytes come from pread, since a mapping of a file that another
// process truncates kills its reader; on Windows from a read-only mapping,
// which the share mode keeps safe, as no writer can open the file while it
// is held.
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
};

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

 private:
  // Platform handles: a descriptor on POSIX; file, mapping and view on Windows.
  intptr_t file_ = -1;
  void* mapping_ = nullptr;
  const std::byte* view_ = nullptr;
  FileIdentity identity_;
};

// The identity of the file that `path` names now; false when it names none
// that can be examined. Throws only std::bad_alloc.
bool IdentifyPath(const VelmoorChar16* path, FileIdentity& out);

}  // namespace velmoor
