/*
 * Shortens text to a byte limit, backing up to a character's first byte.
 */
#include "base/Utf8Cut.h"

#include <algorithm>

namespace cpn {

namespace {

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string_view cutUtf8(std::string_view text, size_t maxBytes)
{
    size_t k = std::min(text.size(), maxBytes);
    // Bytes C3 A9 cut at 1: k drops to 0.
    while (k > 0 && k < text.size() && isContinuationByte(text[k]))
        --k;
    return text.substr(0, k);
}

} // namespace cpn
