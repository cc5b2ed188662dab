// UTF-8 <-> UTF-16 conversion for names and paths that cross the boundary
// as UTF-16 but that the platform takes (or gives) as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmoor {

// What NextUtf16CodePoint gives for a surrogate without its other half:
// above every code point, so callers choose their own policy.
inline constexpr char32_t kUnpairedSurrogate = 0xFFFFFFFFu;

// The code point that starts at text[i] (a NUL-terminated run of UTF-16
// units, char16_t or a 2-byte wchar_t), moving i past it.
template <typename Unit>
char32_t NextUtf16CodePoint(const Unit* text, size_t& i) {
  const char32_t unit = static_cast<char16_t>(text[i++]);
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  if (unit >= 0xDC00) return kUnpairedSurrogate;  // a trail without its lead
  const char32_t trail = static_cast<char16_t>(text[i]);
  if (trail < 0xDC00 || trail > 0xDFFF) return kUnpairedSurrogate;
  ++i;
  return 0x10000 + ((unit - 0xD800) << 10) + (trail - 0xDC00);
}

// Appends code point c (at most U+10FFFF) as UTF-8.
inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Appends code point c (at most U+10FFFF) as UTF-16: a surrogate pair
// above U+FFFF.
inline void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

// Converts a NUL-terminated UTF-16 string. Returns false, leaving `out`
// unspecified, when it holds an unpaired surrogate.
inline bool Utf16ToUtf8(const char16_t* text, std::string& out) {
  out.clear();
  for (size_t i = 0; text[i] != 0;) {
    const char32_t c = NextUtf16CodePoint(text, i);
    if (c == kUnpairedSurrogate) return false;
    AppendUtf8(out, c);
  }
  return true;
}

// Converts up to `length` bytes of UTF-8 (stopping at a NUL) into `out`,
// which holds `capacity` (>= 1) code units, always terminated; truncates
// only between whole characters. Malformed bytes become U+FFFD.
inline void Utf8ToUtf16(const char* text, size_t length, char16_t* out, size_t capacity) {
  size_t written = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < length && bytes[i] != 0) {
    uint32_t c = bytes[i];
    size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 4;
    bool valid = extra < 4 && i + extra < length;
    if (valid && extra > 0) {
      c &= 0x3Fu >> extra;
      for (size_t k = 1; k <= extra; ++k) {
        if ((bytes[i + k] & 0xC0) != 0x80) {
          valid = false;
          break;
        }
        c = (c << 6) | (bytes[i + k] & 0x3F);
      }
      const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
      if (valid && (c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
    }
    if (!valid) {
      c = 0xFFFD;
      extra = 0;
    }
    const size_t units = c >= 0x10000 ? 2 : 1;
    if (written + units >= capacity) break;
    if (units == 2) {
      out[written++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out[written++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out[written++] = static_cast<char16_t>(c);
    }
    i += extra + 1;
  }
  out[written] = 0;
}

}  // namespace velmoor
