#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace iplug {

// Leaves the bytes a vector grows by as they are, so that room a stream reads into is not written twice.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    template <typename U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// A growable run of bytes that the state is written to and read from. Numbers are stored
// little-endian whatever the machine; every read checks its bounds against what is left, in 64-bit,
// and answers -1 instead of reading outside the bytes.
class IByteChunk {
public:
    // Appends `size` bytes; returns the new size.
    int PutBytes(const void* data, int size);
    // Copies `size` bytes from `position`; returns the position after them, or -1.
    int GetBytes(void* data, int size, int position) const;

    template <typename T>
    int Put(const T* value)
    {
        static_assert(std::is_arithmetic_v<T>);
        unsigned char bytes[sizeof(T)];
        toLittleEndian(*value, bytes);
        return PutBytes(bytes, int(sizeof(T)));
    }

    template <typename T>
    int Get(T* value, int position) const
    {
        static_assert(std::is_arithmetic_v<T>);
        unsigned char bytes[sizeof(T)];
        const int next = GetBytes(bytes, int(sizeof(T)), position);
        if (next >= 0)
            *value = fromLittleEndian<T>(bytes);
        return next;
    }

    int Size() const { return int(mBytes.size()); }
    const uint8_t* GetData() const { return mBytes.data(); }
    uint8_t* GetData() { return mBytes.data(); }
    // Empties the chunk and keeps its room.
    void Clear() { mBytes.clear(); }
    void Reserve(int size);
    // Room for `size` more bytes at the end, left unwritten for the caller to fill (a stream read).
    uint8_t* Extend(int size);
    // Drops the bytes after `size`.
    void Shrink(int size);

    // Whether `size` bytes fit at `position`, computed without any sum that could wrap.
    bool Fits(int64_t position, int64_t size) const
    {
        return position >= 0 && size >= 0 && position <= int64_t(mBytes.size())
            && size <= int64_t(mBytes.size()) - position;
    }

private:
    // The unsigned integer as wide as a stored number.
    template <size_t Bytes>
    using WordOf = std::conditional_t<Bytes == 8, uint64_t,
        std::conditional_t<Bytes == 4, uint32_t, std::conditional_t<Bytes == 2, uint16_t, uint8_t>>>;

    template <typename T>
    static void toLittleEndian(T value, unsigned char* bytes)
    {
        using Word = WordOf<sizeof(T)>;
        Word word = std::bit_cast<Word>(value);
        for (size_t i = 0; i < sizeof(T); ++i, word = Word(word >> 8))
            bytes[i] = static_cast<unsigned char>(word & 0xFF);
    }

    template <typename T>
    static T fromLittleEndian(const unsigned char* bytes)
    {
        using Word = WordOf<sizeof(T)>;
        Word word = 0;
        for (size_t i = sizeof(T); i-- > 0;)
            word = Word((word << 8) | bytes[i]);
        return std::bit_cast<T>(word);
    }

    std::vector<uint8_t, UninitializedAllocator<uint8_t>> mBytes;
};

} // namespace iplug
