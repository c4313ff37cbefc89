#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace cpn {

// One producer thread pushes, one consumer thread pops. The indices run freely and wrap at 2^32;
// the ring is full at exactly N unread entries, and a push into a full ring is dropped.
template <typename T, uint32_t N>
class SpscRing {
public:
    static_assert(N > 0 && (N & (N - 1)) == 0, "indices wrap at 2^32, so the size must divide it");
    static_assert(std::atomic<uint32_t>::is_always_lock_free);

    SpscRing() = default;
    // Starts both indices at `index`, so that wrap-around can be reached quickly.
    explicit SpscRing(uint32_t index) : writeIndex(index), readIndex(index) {}

    bool push(const T& entry)
    {
        const uint32_t w = writeIndex.load();
        if (w - readIndex.load() >= N)
            return false;
        entries[w % N] = entry;
        writeIndex.store(w + 1);
        return true;
    }

    bool pop(T& entry)
    {
        const uint32_t r = readIndex.load();
        if (r == writeIndex.load())
            return false;
        entry = entries[r % N];
        readIndex.store(r + 1);
        return true;
    }

private:
    std::array<T, N> entries{};
    std::atomic<uint32_t> writeIndex{0};
    std::atomic<uint32_t> readIndex{0};
};

} // namespace cpn
