/*
 * Splits text into characters and stray bytes in a single walk that both the escaped text and its
 * width are taken from, so the two agree on what is escaped. System messages go another way: they
 * are only trimmed to fit the end of a sentence.
 */
#include "tools/velmoor-tags/display_text.h"

#include <cstdio>
#include <cstring>

#include "gpu/tags/file_name_bytes.h"

namespace velmoor::tools {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

void AppendEscaped(std::string& out, std::string_view bytes) {
  char escaped[5];
  for (const char b : bytes) {
    // Without the cast, a signed char holding 0xC3 would print as ffffffc3 and be cut to \xff by
    // the five-byte buffer.
    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(b));
    out += escaped;
  }
}

// Calls each(bytes, shownAsIs) for every character or escaped byte of text.
template <typename Each>
void ForEachShown(std::string_view text, Each each) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    each(kByteOrderMark, false);
    text.remove_prefix(kByteOrderMark.size());
  }
  while (!text.empty()) {
    char32_t c = 0;
    const size_t length = Utf8CharacterLength(text, c);
    if (length == 0) {
      each(text.substr(0, 1), false);
      // Drops one byte only, so that a valid character right after a stray byte is still
      // recognised.
      text.remove_prefix(1);
      continue;
    }
    each(text.substr(0, length), !IsControl(c));
    text.remove_prefix(length);
  }
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachShown(text, [&](std::string_view bytes, bool asIs) {
    if (asIs)
      out.append(bytes);
    else
      AppendEscaped(out, bytes);
  });
  return out;
}

size_t PrintableWidth(std::string_view text) {
  size_t width = 0;
  // An escape takes four columns a byte: U+0085, a control of two bytes, takes 8.
  ForEachShown(text, [&](std::string_view bytes, bool asIs) { width += asIs ? 1 : 4 * bytes.size(); });
  return width;
}

std::string ErrorSentence(std::string_view message) {
  while (!message.empty() && (message.back() == '.' || message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.remove_suffix(1);
  std::string out(message);
  // A second capital marks an abbreviation, which is kept: "Too many" becomes "too many", but "IO
  // error" stays.
  if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z' && (out.size() < 2 || !(out[1] >= 'A' && out[1] <= 'Z')))
    out[0] = static_cast<char>(out[0] - 'A' + 'a');
  return out;
}

std::string ErrnoText(int code) { return ErrorSentence(std::strerror(code)); }

}  // namespace velmoor::tools
