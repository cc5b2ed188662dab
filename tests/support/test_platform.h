// Facts about the platform a test runs on.
#pragma once

#include <filesystem>

namespace velmoor::test {

// True when the Windows build runs under Wine rather than on Windows.
bool RunningUnderWine();

// Makes a named pipe at `path`; false where the platform has no such files.
bool MakeFifo(const std::filesystem::path& path);

}  // namespace velmoor::test
