#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace cpn {

// 64-bit FNV-1a. The start value is the caller's: the published offset basis, or a value of its own.
constexpr uint64_t kFnv1aOffsetBasis = 0xCBF29CE484222325ULL;
constexpr uint64_t kFnv1aPrime = 0x100000001B3ULL;

constexpr uint64_t fnv1aByte(uint64_t hash, uint8_t byte)
{
    return (hash ^ byte) * kFnv1aPrime;
}

constexpr uint64_t fnv1a(uint64_t hash, std::string_view bytes)
{
    for (const char c : bytes)
        hash = fnv1aByte(hash, static_cast<uint8_t>(c));
    return hash;
}

// Hashes a number's (or a pointer's) bytes in little-endian order, whatever the machine's order.
template <typename T>
constexpr uint64_t fnv1aLittleEndian(uint64_t hash, T value)
{
    static_assert(std::is_arithmetic_v<T> || std::is_pointer_v<T>);
    using Bits = std::conditional_t<sizeof(T) == 1, uint8_t,
                 std::conditional_t<sizeof(T) == 2, uint16_t,
                 std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    static_assert(sizeof(Bits) == sizeof(T));
    Bits bits = 0;
    if constexpr (std::is_pointer_v<T>)
        bits = static_cast<Bits>(reinterpret_cast<uintptr_t>(value));
    else
        bits = std::bit_cast<Bits>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        hash = fnv1aByte(hash, static_cast<uint8_t>(bits >> (8 * i)));
    return hash;
}

} // namespace cpn
