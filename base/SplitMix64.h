#pragma once

#include <cstdint>

namespace cpn {

// SplitMix64: the state advances before mixing, so the first value comes from seed + 0x9E3779B97F4A7C15.
struct SplitMix64 {
    uint64_t state;

    constexpr uint64_t next()
    {
        state += 0x9E3779B97F4A7C15ULL;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
};

} // namespace cpn
