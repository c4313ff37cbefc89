/*
 * Grows, cuts and copies the byte vector behind the chunk; reads are bounds-checked first, and
 * negative sizes add nothing.
 */
#include "platform/iplug/IPlugByteChunk.h"

namespace iplug {

int IByteChunk::PutBytes(const void* data, int size)
{
    if (size > 0) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        mBytes.insert(mBytes.end(), bytes, bytes + size);
    }
    return Size();
}

int IByteChunk::GetBytes(void* data, int size, int position) const
{
    if (!Fits(position, size))
        return -1;
    // An empty vector's data may be null, which memcpy must not be given.
    if (size > 0)
        std::memcpy(data, mBytes.data() + position, size_t(size));
    return position + size;
}

void IByteChunk::Reserve(int size)
{
    if (size > 0)
        mBytes.reserve(size_t(size));
}

uint8_t* IByteChunk::Extend(int size)
{
    const size_t start = mBytes.size();
    mBytes.resize(start + size_t(size > 0 ? size : 0));
    // Taken after the resize, which may move the bytes; the pointer lasts until the chunk next
    // grows.
    return GetData() + start;
}

void IByteChunk::Shrink(int size)
{
    if (size >= 0 && size_t(size) < mBytes.size())
        mBytes.resize(size_t(size));
}

} // namespace iplug
