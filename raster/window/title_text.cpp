#include "raster/window/title_text.h"

#include "common/utf16.h"

namespace velmoor {
namespace {

// Titles are shown, never used as names: an unpaired surrogate is shown as
// the replacement character rather than refused.
char32_t NextTitleCodePoint(const VelmoorChar16* text, size_t& i) {
  const char32_t c = NextUtf16CodePoint(text, i);
  return c == kUnpairedSurrogate ? 0xFFFD : c;
}

}  // namespace

std::string TitleAsUtf8(const VelmoorChar16* text) {
  std::string out;
  for (size_t i = 0; text[i] != 0;) AppendUtf8(out, NextTitleCodePoint(text, i));
  return out;
}

std::string TitleAsLatin1(const VelmoorChar16* text) {
  std::string out;
  for (size_t i = 0; text[i] != 0;) {
    const char32_t c = NextTitleCodePoint(text, i);
    out += c <= 0xFF ? static_cast<char>(c) : '?';
  }
  return out;
}

}  // namespace velmoor
