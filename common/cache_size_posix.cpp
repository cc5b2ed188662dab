// The cache sizes Linux publishes under sysfs, one folder per cache of a
// processor: its level, its type and its size ("32768K"). Other systems have
// no such folders and report nothing. Read with plain system calls, so the
// first large fill allocates nothing.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/cache_size.h"

namespace velmoor {

namespace {

// The first line of a small text file of cache `index`, or "" when it
// cannot be read.
void ReadCacheFile(int index, const char* name, char (&line)[64]) {
  line[0] = '\0';
  char path[96];
  std::snprintf(path, sizeof path, "/sys/devices/system/cpu/cpu0/cache/index%d/%s", index, name);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  const ssize_t got = read(fd, line, sizeof line - 1);
  close(fd);
  line[got > 0 ? got : 0] = '\0';
  line[std::strcspn(line, "\r\n")] = '\0';
}

// "48K", "1024K", "32M" or a plain byte count; 0 for anything else.
size_t ParseCacheSize(const char* text) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text || value == 0 || value > (~0ull >> 30)) return 0;
  unsigned shift = 0;
  if (*end == 'K') {
    shift = 10, ++end;
  } else if (*end == 'M') {
    shift = 20, ++end;
  } else if (*end == 'G') {
    shift = 30, ++end;
  }
  return *end == '\0' ? static_cast<size_t>(value << shift) : 0;
}

}  // namespace

size_t ReportedLastLevelCacheBytes() noexcept {
  int bestLevel = 0;
  size_t bestBytes = 0;
  char line[64];
  for (int index = 0; index < 16; ++index) {
    ReadCacheFile(index, "level", line);
    if (line[0] == '\0') break;
    const int level = std::atoi(line);
    ReadCacheFile(index, "type", line);
    if (std::strcmp(line, "Instruction") == 0) continue;
    ReadCacheFile(index, "size", line);
    const size_t bytes = ParseCacheSize(line);
    if (bytes != 0 && level > bestLevel) bestLevel = level, bestBytes = bytes;
  }
  return bestBytes;
}

}  // namespace velmoor
