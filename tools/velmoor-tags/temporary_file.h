// A file written beside its target under a fresh name and put in the
// target's place once complete, which an interrupted write never leaves
// behind (temporary_file_<platform>.cpp): on POSIX a SIGINT, SIGTERM or
// SIGHUP removes it before the process ends as the signal would end it; on
// Windows it is marked for deletion until it is complete, so the system
// removes it when the process ends, however it ends. One at a time.
#pragma once

#include <cstddef>
#include <filesystem>

namespace velmoor::tools {

class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile();  // removes the file unless it was committed
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Creates a new file beside `target` (never opening one that exists),
  // readable by its owner alone when `ownerOnly`, else as any new file.
  // False with the system's error code in `error`.
  bool Create(const std::filesystem::path& target, bool ownerOnly, int& error);
  bool Write(const void* data, size_t size, int& error);
  // Gives the file `mode` when `setMode` and puts it in place of the target.
  bool Commit(bool setMode, std::filesystem::perms mode, int& error);

 private:
  std::filesystem::path target_, path_;
  intptr_t handle_ = -1;
  bool committed_ = false;
};

}  // namespace velmoor::tools
