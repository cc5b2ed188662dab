// A tag index file as velmoor-tags reads it: whole, checked, and held open
// for as long as the command needs its bytes, so that a change anyone makes
// meanwhile (a write, a truncation, another file renamed over its name) is
// noticed rather than mixed into what is printed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "gpu/tags/read_only_file.h"
#include "velmoor/types.h"

namespace velmoor::tools {

class IndexFile {
 public:
  // Opens the file named `name` (UTF-8) and checks its header against its
  // size, reading nothing else. On failure sets `error` to one line saying
  // why (without the program's name) and returns false. Never waits on a
  // FIFO. Throws only std::bad_alloc.
  bool Open(const std::string& name, std::string& error);
  // Open, then reads the whole file. On failure says why on `err` in one
  // line and returns false.
  bool Load(const std::string& name, std::FILE* err);

  // The open file, for reading its records (from several threads at once).
  ByteSource& Source() { return file_; }

  std::span<const std::byte> Bytes() const { return bytes_; }
  uint64_t RecordCount() const { return count_; }
  uint64_t MaskAt(uint64_t index) const;
  const std::byte* RecordAt(uint64_t index) const;
  // The path as the exports take it: NUL-terminated UTF-16.
  const VelmoorChar16* ExportPath() const { return exportPath_.c_str(); }

  // True while the file read is unchanged and its name still names it.
  bool StillTheSame() const;
  // The version opened.
  const FileIdentity& Identity() const { return file_.Identity(); }
  // After Open failed: whether it was because the file kept changing.
  bool KeptChanging() const { return keptChanging_; }

 private:
  ReadOnlyFile file_;
  std::basic_string<VelmoorChar16> exportPath_;
  std::vector<std::byte> bytes_;
  uint64_t count_ = 0;
  bool keptChanging_ = false;
};

}  // namespace velmoor::tools
