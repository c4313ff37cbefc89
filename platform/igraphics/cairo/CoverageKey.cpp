#include "platform/igraphics/cairo/CoverageKey.h"

#include <cstring>

namespace iplug::igraphics {

void CoverageKey::begin(std::uint8_t kind, double scale, int x, int y)
{
    mSize = 0;
    mScale = scale;
    mX = x;
    mY = y;
    append(&kind, sizeof kind);
    add(scale);
}

void CoverageKey::value(float v)
{
    append(&v, sizeof v);
}

void CoverageKey::add(double v)
{
    append(&v, sizeof v);
}

// Length first, so that the bytes of two texts in a row cannot be read as two others.
void CoverageKey::add(std::string_view bytes)
{
    const auto length = std::uint32_t(bytes.size());
    append(&length, sizeof length);
    append(bytes.data(), bytes.size());
}

void CoverageKey::append(const void* data, std::size_t size)
{
    if (mSize + size > mBytes.size())
        mBytes.resize((mSize + size) * 2);
    std::memcpy(mBytes.data() + mSize, data, size);
    mSize += size;
}

std::uint64_t CoverageKey::hash() const
{
    std::uint64_t h = mSize;
    std::size_t i = 0;
    for (; i + 8 <= mSize; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, mBytes.data() + i, sizeof word);
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29; // coordinates differ mostly in their high bytes: spread them down
    }
    if (i < mSize) {
        std::uint64_t word = 0;
        std::memcpy(&word, mBytes.data() + i, mSize - i);
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return h;
}

} // namespace iplug::igraphics
