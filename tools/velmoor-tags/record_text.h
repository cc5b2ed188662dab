// The text form of tag index records that velmoor-tags reads:
//
//   # a comment runs from '#' to the end of the line
//   id=apple 0 2 17        tags as bit numbers 0..63
//   id=pear, 0x8000000000000001, 5     a hex mask adds all of its bits
//   3 4                    no id: the record's free bytes stay zero
//   id=empty               an id alone: a record with no tags
//   0x0                    neither: a record with no tags and no id
//
// One record per non-blank line, in file order. Fields are separated by
// spaces, tabs or commas. An id is 1 to 16 printable ASCII characters other
// than ',' and '#', stored in the record's 16 free bytes padded with zero
// bytes; a line has at most one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmoor::tools {

using RecordId = std::array<uint8_t, 16>;

struct RecordLine {
  bool blank = true;  // nothing but spaces and comments: no record
  uint64_t mask = 0;
  RecordId id{};
};

// Parses one line; on a fault returns false and says what is wrong in `error`.
bool ParseRecordLine(std::string_view line, RecordLine& record, std::string& error);

// Parses a list of tags (bit numbers and hex masks, separated by spaces or
// commas) such as a query.
bool ParseTags(std::string_view text, uint64_t& mask, std::string& error);

// The id as text when it is one (printable, zero-padded), "-" when it is all
// zero bytes, otherwise 0x and 32 hex digits.
std::string FormatId(const RecordId& id);

// The set bits of a mask as bit numbers, "-" for none.
std::string FormatTags(uint64_t mask);

}  // namespace velmoor::tools
