#pragma once

#include <array>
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

} // namespace cpn::json
