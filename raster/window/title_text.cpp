#include "raster/window/title_text.h"

#include <cstddef>

namespace velmoor {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point at text[i] and moves i past it.
char32_t NextCodePoint(const VelmoorChar16* text, size_t& i) {
  const char32_t unit = static_cast<char16_t>(text[i++]);
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  if (unit >= 0xDC00) return kReplacement;  // a trail without its lead
  const char32_t trail = static_cast<char16_t>(text[i]);
  if (trail < 0xDC00 || trail > 0xDFFF) return kReplacement;
  ++i;
  return 0x10000 + ((unit - 0xD800) << 10) + (trail - 0xDC00);
}

void AppendUtf8(std::string& out, char32_t c) {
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

}  // namespace

std::string Utf16ToUtf8(const VelmoorChar16* text) {
  std::string out;
  for (size_t i = 0; text[i] != 0;) AppendUtf8(out, NextCodePoint(text, i));
  return out;
}

std::string Utf16ToLatin1(const VelmoorChar16* text) {
  std::string out;
  for (size_t i = 0; text[i] != 0;) {
    const char32_t c = NextCodePoint(text, i);
    out += c <= 0xFF ? static_cast<char>(c) : '?';
  }
  return out;
}

}  // namespace velmoor
