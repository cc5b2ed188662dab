#include <windows.h>
// shellapi.h needs the types windows.h defines.
#include <shellapi.h>

#include "tools/velmoor-tags/arguments.h"

namespace velmoor::tools {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(bytes > 0 ? static_cast<size_t>(bytes) : 1, '\0');
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), bytes, nullptr, nullptr);
    arg.pop_back();  // the terminator
    out.push_back(std::move(arg));
  }
  LocalFree(wide);
  return out;
}

}  // namespace velmoor::tools
