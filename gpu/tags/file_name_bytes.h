// File names on POSIX are bytes, which need not be UTF-8, while the exports
// take UTF-16. A byte that is not part of a UTF-8 character travels as the
// lone surrogate U+DC00 + byte (U+DC80..U+DCFF), the convention of
// Python's os.fsdecode and os.fsencode, so every name survives the trip
// both ways and Python hosts pass their names as they have them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/utf16.h"

namespace velmoor {

inline constexpr char32_t kEscapedByteFirst = 0xDC80;
inline constexpr char32_t kEscapedByteLast = 0xDCFF;

// The bytes of the name `text` (NUL-terminated UTF-16) stands for: each
// character as UTF-8, each escaped byte as itself. False when `text` holds
// a lone surrogate that is no escaped byte: no name has it.
template <typename Unit>
bool FileNameBytesOf(const Unit* text, std::string& out) {
  out.clear();
  for (size_t i = 0; text[i] != 0;) {
    const size_t at = i;
    const char32_t c = NextUtf16CodePoint(text, i);
    if (c != kUnpairedSurrogate) {
      AppendUtf8(out, c);
      continue;
    }
    const auto unit = static_cast<char16_t>(text[at]);
    if (unit < kEscapedByteFirst || unit > kEscapedByteLast) return false;
    out += static_cast<char>(unit - 0xDC00);
  }
  return true;
}

// The length of the well-formed UTF-8 character at the start of `bytes`
// (no overlong form, no surrogate, nothing above U+10FFFF), or 0.
inline size_t Utf8CharacterLength(std::string_view bytes, char32_t& c) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = b(0);
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  size_t length = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, c = lead & 0x07;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(k) & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

// The UTF-16 form of a name's bytes: UTF-8 characters decoded, every other
// byte escaped, one at a time.
inline std::u16string FileNameUtf16Of(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    char32_t c = 0;
    size_t length = Utf8CharacterLength(bytes, c);
    if (length == 0) {
      c = 0xDC00 + static_cast<unsigned char>(bytes[0]);
      length = 1;
    }
    AppendUtf16(out, c);
    bytes.remove_prefix(length);
  }
  return out;
}

}  // namespace velmoor
