/*
 * Checks the 64-bit FNV-1a functions for text and for numbers. Text is compared with known hashes,
 * and numbers with the hash of the bytes they should be fed as, which fixes the byte order
 * whatever the machine.
 */
#include "base/Fnv1a.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace cpn {
namespace {

// The published FNV-1a 64-bit test vectors.
TEST(Fnv1a, PublishedVectorsFromTheOffsetBasis)
{
    const struct {
        const char* text;
        uint64_t hash;
    } cases[] = {
        {"", 0xCBF29CE484222325ULL},
        {"a", 0xAF63DC4C8601EC8CULL},
        {"foobar", 0x85944171F73967E8ULL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnv1a(kFnv1aOffsetBasis, c.text), c.hash) << '"' << c.text << '"';
}

TEST(Fnv1a, StartsFromTheGivenValueAndContinuesAcrossCalls)
{
    // Empty text leaves the hash at its starting value, and hashing in pieces equals hashing the
    // whole.
    EXPECT_EQ(fnv1a(0x14650FB0739D0383ULL, ""), 0x14650FB0739D0383ULL);
    EXPECT_EQ(fnv1a(fnv1a(kFnv1aOffsetBasis, "foo"), "bar"), fnv1a(kFnv1aOffsetBasis, "foobar"));
    EXPECT_NE(fnv1a(1, "a"), fnv1a(kFnv1aOffsetBasis, "a"));
}

TEST(Fnv1a, NumbersAreHashedLeastSignificantByteFirst)
{
    // The lowest byte, 0x66, is 'f', then come 'o', 'a' and 'r'.
    EXPECT_EQ(fnv1aLittleEndian(kFnv1aOffsetBasis, uint32_t(0x72616F66)), fnv1a(kFnv1aOffsetBasis, "foar"));
    EXPECT_EQ(fnv1aLittleEndian(kFnv1aOffsetBasis, int32_t(-1)), fnv1a(kFnv1aOffsetBasis, "\xFF\xFF\xFF\xFF"));
    // The explicit length is needed because the text begins with zero bytes.
    EXPECT_EQ(fnv1aLittleEndian(kFnv1aOffsetBasis, 1.0), fnv1a(kFnv1aOffsetBasis, std::string_view("\0\0\0\0\0\0\xF0\x3F", 8)));
    EXPECT_EQ(fnv1aLittleEndian(kFnv1aOffsetBasis, true), fnv1a(kFnv1aOffsetBasis, "\x01"));
    // Only the address is hashed; the pointer is never followed.
    const void* pointer = reinterpret_cast<const void*>(uintptr_t(0x0102030405060708ULL));
    EXPECT_EQ(fnv1aLittleEndian(kFnv1aOffsetBasis, pointer),
              fnv1a(kFnv1aOffsetBasis, "\x08\x07\x06\x05\x04\x03\x02\x01"));
}

} // namespace
} // namespace cpn
