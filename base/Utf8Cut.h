#pragma once

#include <cstddef>
#include <string_view>

namespace cpn {

// The longest start of text of at most maxBytes bytes that does not end inside a UTF-8 character.
// Bytes are not validated: only a continuation byte (0x80 to 0xBF) after the cut moves it back.
std::string_view cutUtf8(std::string_view text, size_t maxBytes);

} // namespace cpn
