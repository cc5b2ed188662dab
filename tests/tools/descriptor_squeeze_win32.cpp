#include "tests/tools/descriptor_squeeze.h"

namespace velmoor::test {

// Windows has no small per-process limit of open handles.
DescriptorSqueeze::DescriptorSqueeze(unsigned, unsigned) {}

DescriptorSqueeze::~DescriptorSqueeze() = default;

bool DescriptorSqueeze::Supported() { return false; }

}  // namespace velmoor::test
