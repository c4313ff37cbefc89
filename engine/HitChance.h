#pragma once

#include <cstdint>

namespace cpn {

inline constexpr uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ull;

// The SplitMix64 finaliser.
constexpr uint64_t splitMix64(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The roll of one hit: the same for every repeat of the hit, and again when a chain is restarted
// without counting a new trigger. `seedMix` is splitMix64(seed + kGoldenGamma).
constexpr uint64_t hitRoll(uint64_t seedMix, uint32_t triggerCount, int lane, int64_t tick, int64_t passIndex)
{
    const uint64_t laneMix
        = splitMix64((splitMix64((uint64_t(triggerCount) ^ seedMix) + kGoldenGamma) ^ uint64_t(int64_t(lane)))
                     + kGoldenGamma);
    const uint64_t position = uint64_t(tick) + (uint64_t(passIndex) << 20);
    return splitMix64((position ^ laneMix) + kGoldenGamma);
}

} // namespace cpn
