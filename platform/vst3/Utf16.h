#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <string>
#include <string_view>

namespace cpn::vst3 {

// Writes UTF-8 text as UTF-16 into a field of `capacity` units, cut at a whole character and
// always terminated. Bytes that are not UTF-8 become U+FFFD.
void copyUtf16(std::string_view utf8, Steinberg::char16* field, int capacity);

// Reads a terminated UTF-16 text of at most `capacity` units as UTF-8; a lone surrogate becomes U+FFFD.
std::string toUtf8(const Steinberg::char16* text, int capacity);

} // namespace cpn::vst3
