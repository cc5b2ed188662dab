// Test main for every suite. A program whose tests were all skipped exits
// with kAllSkippedExitCode, which CTest reports as skipped; any failure
// exits 1, whatever else was skipped. Partly skipped programs pass and print
// each skipped test with its reason.
#include <gtest/gtest.h>

namespace {
constexpr int kAllSkippedExitCode = 77;
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (RUN_ALL_TESTS() != 0) return 1;
  const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
  if (tests.test_to_run_count() > 0 && tests.skipped_test_count() == tests.test_to_run_count()) return kAllSkippedExitCode;
  return 0;
}
