/*
 * Turns text into tag masks and record ids and back again. Lines and tag lists go through the same
 * splitter, which hands one field at a time to a callback, and a callback that returns false ends
 * the parse with its message in `error`. Tag fields are OR-ed into the mask, so repeats and
 * overlapping hex masks do no harm. The formatters go the other way and print "-" for an empty
 * value.
 */
#include "tools/velmoor-tags/record_text.h"

#include <algorithm>
#include <cstdio>

#include "tools/velmoor-tags/display_text.h"

namespace velmoor::tools {
namespace {

constexpr std::string_view kSeparators = " \t,";
constexpr std::string_view kIdPrefix = "id=";

// Built by appending: gcc 12 warns falsely on "literal" + std::string. The
// field as display_text.h shows it: a control byte or a byte order mark in
// it is written out, not passed to the terminal.
std::string Message(std::string_view before, std::string_view field, std::string_view after) {
  std::string text;
  text.append(before).append(Printable(field)).append(after);
  return text;
}

// Bytes of 0x80 and above fail whether char is signed (negative) or unsigned (not below 0x7F).
bool IsIdCharacter(char c) { return c > 0x20 && c < 0x7F && c != ',' && c != '#'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Adds to `mask` rather than setting it, so the caller must start it at zero. A bare "0x" is too
// short for the hex branch and fails the decimal check.
bool ParseTag(std::string_view field, uint64_t& mask, std::string& error) {
  if (field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) {
    const std::string_view digits = field.substr(2);
    // Leading zeros count as digits. With at most 16 of them the shifts below lose no bits.
    if (digits.size() > 16) {
      error = Message("hex mask '", field, "' has more than 16 digits");
      return false;
    }
    uint64_t value = 0;
    for (const char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) {
        error = Message("'", field, "' is not a hex mask");
        return false;
      }
      value = (value << 4) | static_cast<uint64_t>(d);
    }
    mask |= value;
    return true;
  }
  if (field.empty() || !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    error = Message("'", field, "' is not a tag number (0 to 63) or a hex mask (0x...)");
    return false;
  }
  unsigned bit = 0;
  // Clamping at 1000 keeps a long number from wrapping round to a valid tag: 4294967296 goes 4,
  // 42, 429, 1000 and stays there, so it is refused.
  for (const char c : field) bit = std::min(bit * 10 + static_cast<unsigned>(c - '0'), 1000u);
  if (bit > 63) {
    error = Message("tag ", field, " is out of range (tags are 0 to 63)");
    return false;
  }
  mask |= uint64_t{1} << bit;
  return true;
}

// Calls each(field) for the fields of text; stops at the first false.
template <typename Each>
bool ForEachField(std::string_view text, Each each) {
  // Skipping to the next non-separator makes ", " a single gap, so no field is ever empty.
  size_t at = 0;
  while (true) {
    at = text.find_first_not_of(kSeparators, at);
    if (at == std::string_view::npos) return true;
    const size_t end = std::min(text.find_first_of(kSeparators, at), text.size());
    if (!each(text.substr(at, end - at))) return false;
    at = end;
  }
}

}  // namespace

bool ParseRecordLine(std::string_view line, RecordLine& record, std::string& error) {
  record = {};
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line = line.substr(0, std::min(line.find('#'), line.size()));
  bool hasId = false;
  return ForEachField(line, [&](std::string_view field) {
    // Set by the first field even if it adds no bits, so "0x0" still yields a record.
    record.blank = false;
    if (field.substr(0, kIdPrefix.size()) == kIdPrefix) {
      const std::string_view id = field.substr(kIdPrefix.size());
      if (hasId) {
        error = "a record has at most one id";
        return false;
      }
      if (id.empty() || id.size() > record.id.size() || !std::all_of(id.begin(), id.end(), IsIdCharacter)) {
        error = Message("id '", id, "' is not 1 to 16 printable ASCII characters without ',' or '#'");
        return false;
      }
      // The bytes after a shorter id stay zero from the reset above.
      std::copy(id.begin(), id.end(), record.id.begin());
      hasId = true;
      return true;
    }
    return ParseTag(field, record.mask, error);
  });
}

bool ParseTags(std::string_view text, uint64_t& mask, std::string& error) {
  mask = 0;
  // Tells "0x0", a valid empty mask, from text with no fields.
  bool any = false;
  const bool ok = ForEachField(text, [&](std::string_view field) {
    any = true;
    return ParseTag(field, mask, error);
  });
  if (ok && !any) error = "no tags given";
  return ok && any;
}

std::string FormatId(const RecordId& id) {
  // A 16-character id has no zero byte, so `end` is then id.end() and the padding check passes on
  // an empty range.
  const auto end = std::find(id.begin(), id.end(), uint8_t{0});
  const bool text = std::all_of(id.begin(), end, [](uint8_t c) { return IsIdCharacter(static_cast<char>(c)); }) &&
                    std::all_of(end, id.end(), [](uint8_t c) { return c == 0; });
  if (text) return end == id.begin() ? "-" : std::string(id.begin(), end);
  std::string hex = "0x";
  char digits[3];
  for (const uint8_t b : id) {
    std::snprintf(digits, sizeof digits, "%02x", b);
    hex += digits;
  }
  return hex;
}

std::string FormatTags(uint64_t mask) {
  std::string out;
  // Lowest bit first: 0x20004 gives "2 17".
  for (unsigned bit = 0; bit < 64; ++bit) {
    if ((mask >> bit & 1) == 0) continue;
    if (!out.empty()) out += ' ';
    out += std::to_string(bit);
  }
  return out.empty() ? "-" : out;
}

}  // namespace velmoor::tools
