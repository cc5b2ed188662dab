// Text from outside (file names, fields of an input line) as velmoor-tags
// shows it in its messages and listings: control bytes, bytes that are no
// part of a UTF-8 character and a leading byte order mark are written as
// \xNN, so that nothing invisible or garbled reaches the terminal and two
// names that look alike can be told apart. Other characters, backslashes
// included (Windows paths), are shown as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmoor::tools {

std::string Printable(std::string_view text);

// The width Printable(text) takes on a terminal, one column a character.
size_t PrintableWidth(std::string_view text);

// A system's error message as the tail of one of ours: first letter in
// lower case, no closing full stop or line break.
std::string ErrorSentence(std::string_view message);

// The C library's message for errno value `code`, the same way.
std::string ErrnoText(int code);

}  // namespace velmoor::tools
