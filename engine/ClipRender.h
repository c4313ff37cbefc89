#pragma once

#include <cstdint>
#include <vector>

namespace cpn {

// Clips are written at this resolution; a 16th note is 240 ticks.
inline constexpr int64_t kTicksPerQuarter = 960;

// Host context for an offline render: tempo converts lane shifts to ticks, the time signature caps the length.
struct RenderSettings {
    double tempo = 120.0;
    int32_t numerator = 4;
    int32_t denominator = 4;
};

struct ClipNote {
    int64_t start = 0;
    int64_t end = 0;
    uint8_t note = 0;
    uint8_t velocity = 0;

    friend bool operator==(const ClipNote&, const ClipNote&) = default;
};

// One seamless loop of a pattern: every note lies inside [0, lengthTicks].
struct ClipRender {
    int64_t lengthTicks = 0;
    int32_t channel = 0;
    std::vector<ClipNote> notes;
};

} // namespace cpn
