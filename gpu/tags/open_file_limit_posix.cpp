#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>

#include "gpu/tags/open_file_limit.h"

namespace velmoor {
namespace {

// Descriptors open in this process, from the system's list of them (one of
// which is the list's own); UINT64_MAX where there is no such list.
uint64_t DescriptorsInUse() {
  for (const char* listing : {"/proc/self/fd", "/dev/fd"}) {
    DIR* folder = opendir(listing);
    if (folder == nullptr) continue;
    uint64_t entries = 0;
    while (const dirent* entry = readdir(folder))
      if (entry->d_name[0] != '.') ++entries;
    closedir(folder);
    return entries > 0 ? entries - 1 : 0;
  }
  return UINT64_MAX;
}

}  // namespace

uint32_t OpenFileAllowance() {
  // Half of the descriptors still free, leaving the rest to the process
  // (other threads, libraries, whatever the caller holds).
  struct rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMaxOpenTagFiles;
  const uint64_t inUse = DescriptorsInUse();
  // Without a list, assume the usual few beyond the standard streams.
  const uint64_t used = inUse == UINT64_MAX ? std::min<uint64_t>(limit.rlim_cur, 16) : inUse;
  const uint64_t free = limit.rlim_cur > used ? limit.rlim_cur - used : 0;
  return static_cast<uint32_t>(std::clamp<uint64_t>(free / 2, 1, kMaxOpenTagFiles));
}

}  // namespace velmoor
