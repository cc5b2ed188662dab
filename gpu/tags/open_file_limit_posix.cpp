#include <sys/resource.h>

#include <algorithm>

#include "gpu/tags/open_file_limit.h"

namespace velmoor {

uint32_t OpenFileAllowance() {
  // Half of the descriptors, leaving the rest to the process (standard
  // streams, libraries, whatever the caller holds).
  struct rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 4096;
  return static_cast<uint32_t>(std::clamp<rlim_t>(limit.rlim_cur / 2, 1, 4096));
}

}  // namespace velmoor
