// A process left with few file descriptors, as a host that holds many open
// under a low limit leaves the tool: the soft limit lowered and descriptors
// opened until a given number are in use, all undone when destroyed
// (descriptor_squeeze_<platform>.cpp). Where the platform has no small
// per-process limit, Applied() is false.
#pragma once

#include <vector>

namespace velmoor::test {

class DescriptorSqueeze {
 public:
  DescriptorSqueeze(unsigned limit, unsigned inUse);
  ~DescriptorSqueeze();
  DescriptorSqueeze(const DescriptorSqueeze&) = delete;
  DescriptorSqueeze& operator=(const DescriptorSqueeze&) = delete;

  bool Applied() const { return applied_; }
  // Whether this platform has such a limit at all.
  static bool Supported();

 private:
  bool applied_ = false;
  unsigned long long previous_ = 0;
  std::vector<int> held_;
};

}  // namespace velmoor::test
