#include "tests/support/test_platform.h"

namespace velmoor::test {

bool RunningUnderWine() { return false; }

}  // namespace velmoor::test
