#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <string>

#include "common/result.h"
#include "common/utf16.h"
#include "gpu/tags/mapped_file.h"

namespace velmoor {

uint32_t MapFileAndRead(const VelmoorChar16* path, uint64_t minimumSize, MappedFileReader read, void* context) {
  std::string utf8;
  // A path with an unpaired surrogate names no file this platform can open.
  if (!Utf16ToUtf8(path, utf8)) return kFileInvalid;

  // Non-blocking so that a FIFO is refused below instead of waiting for a writer.
  const int fd = open(utf8.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return kFileInvalid;

  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      static_cast<uint64_t>(info.st_size) < minimumSize ||
      static_cast<uint64_t>(info.st_size) > std::numeric_limits<size_t>::max()) {
    close(fd);
    return kFileInvalid;
  }
  const size_t size = static_cast<size_t>(info.st_size);

  void* view = size == 0 ? MAP_FAILED : mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (view == MAP_FAILED) {
    close(fd);
    return kFileInvalid;
  }
  const uint32_t result = read({static_cast<const std::byte*>(view), size}, context);
  munmap(view, size);
  close(fd);
  return result;
}

}  // namespace velmoor
