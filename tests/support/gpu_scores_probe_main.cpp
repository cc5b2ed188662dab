// The known-answer probe on its own, for test scripts that drive programs:
// prints why GPU scores cannot be checked and exits 77, or exits 0 when
// they can.
#include <cstdio>

#include "tests/support/gpu_driver_probes.h"

int main() {
  const std::string& why = velmoor::test::WhyGpuScoresCannotBeChecked();
  if (why.empty()) return 0;
  std::printf("%s\n", why.c_str());
  return 77;
}
