/*
 * Holds one descriptor for the object's lifetime and writes each version through it.
 */
#include <fcntl.h>
#include <unistd.h>

#include "tests/gpu/in_place_writer.h"

namespace velmoor::test {

InPlaceWriter::InPlaceWriter(const std::filesystem::path& path) : handle_(open(path.c_str(), O_WRONLY | O_CLOEXEC)) {}

InPlaceWriter::~InPlaceWriter() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool InPlaceWriter::Open() const { return handle_ >= 0; }

bool InPlaceWriter::Write(const std::vector<std::byte>& bytes) {
  // A short write counts as failure. Nothing truncates the file, so a shorter version leaves the
  // old tail.
  return handle_ >= 0 && pwrite(static_cast<int>(handle_), bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
}

}  // namespace velmoor::test
