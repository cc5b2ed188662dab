// A writer that rewrites a file in place, each version with one write at
// offset 0 (pwrite, or WriteFile at an offset), as a program that keeps its
// index up to date might; for tests of readers racing it
// (in_place_writer_<platform>.cpp).
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace velmoor::test {

class InPlaceWriter {
 public:
  // Opens the existing file at `path` for writing; Open() says whether it could.
  explicit InPlaceWriter(const std::filesystem::path& path);
  ~InPlaceWriter();
  InPlaceWriter(const InPlaceWriter&) = delete;
  InPlaceWriter& operator=(const InPlaceWriter&) = delete;

  bool Open() const;
  // Writes `bytes` over the start of the file in one call.
  bool Write(const std::vector<std::byte>& bytes);

 private:
  intptr_t handle_;
};

}  // namespace velmoor::test
