/*
 * Splits the process's own UTF-16 command line afresh and turns each argument into WTF-8; argv is
 * used only when that split fails.
 */
#include <windows.h>
// shellapi.h needs the types windows.h defines.
#include <shellapi.h>

#include "tools/velmoor-tags/arguments.h"
#include "tools/velmoor-tags/wtf8.h"

namespace velmoor::tools {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(Wtf8Of(wide[i]));
  LocalFree(wide);
  return out;
}

}  // namespace velmoor::tools
