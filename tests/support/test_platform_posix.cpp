/*
 * Answers for POSIX; mkfifo makes an owner-only pipe and fails on an existing path.
 */
#include <sys/stat.h>

#include "tests/support/test_platform.h"

namespace velmoor::test {

bool RunningUnderWine() { return false; }

bool MakeFifo(const std::filesystem::path& path) { return mkfifo(path.c_str(), 0600) == 0; }

}  // namespace velmoor::test
