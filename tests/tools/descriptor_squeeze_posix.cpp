#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tests/tools/descriptor_squeeze.h"

namespace velmoor::test {

DescriptorSqueeze::DescriptorSqueeze(unsigned limit, unsigned inUse) {
  struct rlimit now {};
  if (getrlimit(RLIMIT_NOFILE, &now) != 0) return;
  previous_ = now.rlim_cur;
  // Descriptors are handed out lowest first: holding every one up to
  // inUse - 1 leaves at least inUse in use.
  for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
    if (static_cast<unsigned>(fd) >= inUse) {
      close(fd);
      break;
    }
    held_.push_back(fd);
    if (static_cast<unsigned>(fd) + 1 == inUse) break;
  }
  struct rlimit lowered = now;
  lowered.rlim_cur = limit;
  applied_ = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
}

bool DescriptorSqueeze::Supported() { return true; }

DescriptorSqueeze::~DescriptorSqueeze() {
  for (const int fd : held_) close(fd);
  if (applied_) {
    struct rlimit now {};
    getrlimit(RLIMIT_NOFILE, &now);
    now.rlim_cur = previous_;
    setrlimit(RLIMIT_NOFILE, &now);
  }
}

}  // namespace velmoor::test
