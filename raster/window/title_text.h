// Window titles arrive as NUL-terminated UTF-16; X11 wants UTF-8 for
// _NET_WM_NAME and Latin-1 for the older WM_NAME.
#pragma once

#include <string>

#include "velmoor/types.h"

namespace velmoor {

// Unpaired surrogates become U+FFFD. May throw std::bad_alloc.
std::string TitleAsUtf8(const VelmoorChar16* text);
// Characters above U+00FF become '?'. May throw std::bad_alloc.
std::string TitleAsLatin1(const VelmoorChar16* text);

}  // namespace velmoor
