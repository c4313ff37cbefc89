#pragma once

#include <string>

namespace iplug::igraphics {

// The text with every invalid UTF-8 sequence replaced by U+FFFD; reads up to the terminating NUL only.
std::string validUtf8(const char* text);

std::u32string toCodePoints(const std::string& utf8);
std::string toUtf8(const std::u32string& codePoints);

} // namespace iplug::igraphics
