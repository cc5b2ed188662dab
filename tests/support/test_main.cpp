// The main of every test executable. CTest sees one result per executable:
// failed when any test failed or the run broke off, skipped when every test
// that ran skipped (exit code 77), passed otherwise, the reasons of partial
// skips staying in the output.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (const int failed = RUN_ALL_TESTS(); failed != 0) return failed;
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  if (unit.successful_test_count() == 0 && unit.skipped_test_count() > 0) return 77;
  return 0;
}
