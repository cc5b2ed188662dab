// UTF-16 names held as 8-bit strings without loss: UTF-8, except that a
// lone surrogate is encoded like any other code point (three bytes) instead
// of being refused or replaced. Windows file names may hold lone
// surrogates, so velmoor-tags keeps its Windows arguments this way.
#pragma once

#include <string>
#include <string_view>

#include "common/utf16.h"
#include "gpu/tags/file_name_bytes.h"

namespace velmoor::tools {

template <typename Unit>
std::string Wtf8Of(const Unit* text) {
  std::string out;
  for (size_t i = 0; text[i] != 0;) {
    const size_t at = i;
    const char32_t c = NextUtf16CodePoint(text, i);
    AppendUtf8(out, c == kUnpairedSurrogate ? static_cast<char16_t>(text[at]) : c);
  }
  return out;
}

// The UTF-16 units of Wtf8Of's output; a byte of anything else becomes U+FFFD.
inline std::u16string Utf16OfWtf8(std::string_view bytes) {
  std::u16string out;
  while (!bytes.empty()) {
    char32_t c = 0;
    size_t length = Utf8CharacterLength(bytes, c);
    const auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    if (length == 0 && bytes.size() >= 3 && b(0) == 0xED && (b(1) & 0xE0) == 0xA0 && (b(2) & 0xC0) == 0x80) {
      c = 0xD000 | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);  // a lone surrogate
      length = 3;
    }
    if (length == 0) {
      c = 0xFFFD;
      length = 1;
    }
    AppendUtf16(out, c);
    bytes.remove_prefix(length);
  }
  return out;
}

}  // namespace velmoor::tools
