// Which software-device releases the planner treats as ending long shader
// loops, from the driver's description of itself.
#include <gtest/gtest.h>

#include "gpu/context/software_device_loop_limit.h"

namespace velmoor {
namespace {

TEST(SoftwareDeviceLoopLimit, OnlyReleasesFromMesa25OnRunEveryLoopToItsEnd) {
  struct Case {
    const char* driverInfo;
    uint32_t passes;
  };
  const Case cases[] = {
      {"Mesa 22.3.6 (LLVM 15.0.6)", kSoftwareDeviceLoopPasses},
      {"Mesa 24.3.4", kSoftwareDeviceLoopPasses},
      {"Mesa 25.0.7-2~bpo12+1 (LLVM 15.0.6)", 0},
      {"Mesa 26.1.0-devel (git-1234abcd)", 0},
      {"Mesa 125.0", 0},
      {"", kSoftwareDeviceLoopPasses},
      {"Mesa", kSoftwareDeviceLoopPasses},
      {"Mesa 25", kSoftwareDeviceLoopPasses},
      {"Mesa .25", kSoftwareDeviceLoopPasses},
      {"mesa 25.0", kSoftwareDeviceLoopPasses},
      {"Mesa 99999999999999999999.0", kSoftwareDeviceLoopPasses},
  };
  for (const Case& c : cases) EXPECT_EQ(SoftwareDeviceLoopPasses(c.driverInfo), c.passes) << '"' << c.driverInfo << '"';
}

}  // namespace
}  // namespace velmoor
