/*
 * Widens WTF-8 names to UTF-16 for the standard library and the exports, and brings Windows error
 * messages back as WTF-8.
 */
#include <windows.h>

#include "tools/velmoor-tags/display_text.h"
#include "tools/velmoor-tags/file_names.h"
#include "tools/velmoor-tags/wtf8.h"

namespace velmoor::tools {

std::filesystem::path NativePath(const std::string& name) {
  const std::u16string utf16 = Utf16OfWtf8(name);
  // wchar_t has 16 bits on Windows, so the units are copied one to one, lone surrogates included.
  return std::filesystem::path(std::wstring(utf16.begin(), utf16.end()));
}

std::basic_string<VelmoorChar16> ExportPath(const std::string& name) {
  const std::u16string utf16 = Utf16OfWtf8(name);
  return {utf16.begin(), utf16.end()};
}

std::string SystemErrorText(int code) {
  wchar_t* text = nullptr;
  // The system allocates the message and stores its address in `text`, hence the cast and the
  // LocalFree below.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return "error " + std::to_string(code);
  std::string sentence = Wtf8Of(text);
  LocalFree(text);
  return ErrorSentence(sentence);
}

}  // namespace velmoor::tools
