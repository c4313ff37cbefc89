#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace cpn::json {

namespace detail {

constexpr std::array<int8_t, 256> hexDigitTable()
{
    std::array<int8_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = c >= '0' && c <= '9' ? int8_t(c - '0')
            : c >= 'a' && c <= 'f'              ? int8_t(c - 'a' + 10)
            : c >= 'A' && c <= 'F'              ? int8_t(c - 'A' + 10)
                                                : int8_t(-1);
    return table;
}

inline constexpr std::array<int8_t, 256> kHexDigits = hexDigitTable();

} // namespace detail

// The value of one hex digit of either case, or -1 for any other byte; a table, since stored texts hold
// hundreds of thousands of digits.
constexpr int hexDigitValue(char c)
{
    return detail::kHexDigits[static_cast<unsigned char>(c)];
}

// The value of count hex digits at text, most significant first. Without a branch: a byte that is no hex digit
// turns invalid negative, and the caller judges once for all the digits it read.
template <typename Unsigned>
constexpr Unsigned hexDigitsValue(const char* text, size_t count, int& invalid)
{
    Unsigned value = 0;
    for (size_t i = 0; i < count; ++i) {
        const int digit = hexDigitValue(text[i]);
        invalid |= digit;
        value = Unsigned(value << 4 | Unsigned(digit & 0xF));
    }
    return value;
}

} // namespace cpn::json
