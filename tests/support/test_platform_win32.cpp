/*
 * Tells Wine from Windows by an export that Wine adds to ntdll.dll, and makes no FIFOs.
 */
#include <windows.h>

#include "tests/support/test_platform.h"

namespace velmoor::test {

bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool MakeFifo(const std::filesystem::path&) { return false; }

}  // namespace velmoor::test
