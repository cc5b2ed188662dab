/*
 * Opens an index file, checks its header against its size and, through Load, reads the whole of it
 * into memory. Open comes first in either case, as it sets the path and the record count that the
 * other methods rely on. MaskAt and RecordAt look into the loaded bytes and so need Load, while
 * Source reads from the open file and needs only Open.
 */
#include "tools/velmoor-tags/index_file.h"

#include <new>

#include "gpu/tags/tag_index_format.h"
#include "tools/velmoor-tags/display_text.h"
#include "tools/velmoor-tags/file_names.h"

namespace velmoor::tools {
namespace {

const char* Describe(TagIndexFault fault) {
  switch (fault) {
    case TagIndexFault::kNone:
      return "valid";
    case TagIndexFault::kShorterThanHeader:
      return "shorter than the 32-byte header";
    case TagIndexFault::kMagic:
      return "the magic is not \"VMGI\"";
    case TagIndexFault::kVersion:
      return "the version is not 1";
    case TagIndexFault::kRecordSize:
      return "the record size is not 24";
    case TagIndexFault::kRecordCount:
      return "the record count is not 1 to 4294967295";
    case TagIndexFault::kFileSize:
      return "the file size is not 32 + 24 x record count";
  }
  return "unknown";
}

std::string Changed(const std::string& name) { return Printable(name) + " changed while it was read"; }

}  // namespace

bool IndexFile::Open(const std::string& name, std::string& error) {
  exportPath_ = tools::ExportPath(name);
  switch (file_.Open(exportPath_.c_str())) {
    case OpenOutcome::kOpened:
      break;
    case OpenOutcome::kCannotOpen:
      error = "cannot open " + Printable(name) + ": " + SystemErrorText(file_.OpenError());
      return false;
    case OpenOutcome::kNotRegularFile:
      error = Printable(name) + " is not a regular file";
      return false;
    case OpenOutcome::kKeptChanging:
      // Recorded besides the message, so that a caller can tell this failure from the others and
      // word it itself.
      keptChanging_ = true;
      error = Changed(name);
      return false;
  }
  // The header first, so that only a file that can be an index is read further.
  std::byte header[kTagIndexHeaderSize];
  // A file too short for a header is not read at all, so that it is reported as too short and not
  // as changed.
  const bool shorterThanHeader = file_.Size() < kTagIndexHeaderSize;
  if (!shorterThanHeader && !file_.ReadAt(0, header)) {
    error = Changed(name);
    return false;
  }
  const TagIndexFault fault = shorterThanHeader ? TagIndexFault::kShorterThanHeader : CheckTagIndexHeader(header, file_.Size(), count_);
  if (fault != TagIndexFault::kNone) {
    error = Printable(name) + " is not a tag index file: " + Describe(fault);
    return false;
  }
  return true;
}

bool IndexFile::Load(const std::string& name, std::FILE* err) {
  std::string error;
  if (!Open(name, error)) {
    std::fprintf(err, "velmoor-tags: %s\n", error.c_str());
    return false;
  }
  try {
    // A valid header allows up to 4294967295 records of 24 bytes, about 96 GiB, so running out of
    // memory here gets a message of its own.
    bytes_.resize(static_cast<size_t>(file_.Size()));
  } catch (const std::bad_alloc&) {
    std::fprintf(err, "velmoor-tags: %s is too large to read into memory\n", Printable(name).c_str());
    return false;
  }
  // The check follows the read so that it covers the whole time the read took; bytes from before
  // and after a write could otherwise be mixed.
  if (!file_.ReadAt(0, bytes_) || !file_.ConfirmUnchanged()) {
    std::fprintf(err, "velmoor-tags: %s\n", Changed(name).c_str());
    return false;
  }
  return true;
}

uint64_t IndexFile::MaskAt(uint64_t index) const { return LoadLe64(RecordAt(index) + kTagRecordMaskOffset); }

const std::byte* IndexFile::RecordAt(uint64_t index) const { return TagRecordAt(bytes_, index); }

bool IndexFile::StillTheSame() const {
  FileIdentity named;
  // Neither check replaces the other: the open file can be unchanged while another has been
  // renamed over its name. A name that can no longer be looked up counts as a change too.
  return file_.ConfirmUnchanged() && IdentifyPath(exportPath_.c_str(), named) && named == file_.Identity();
}

}  // namespace velmoor::tools
