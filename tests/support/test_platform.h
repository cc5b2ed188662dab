// Facts about the platform a test runs on.
#pragma once

namespace velmoor::test {

// True when the Windows build runs under Wine rather than on Windows.
bool RunningUnderWine();

}  // namespace velmoor::test
