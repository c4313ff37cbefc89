#pragma once

#include "platform/igraphics/IGraphicsTypes.h"

#include <cstdint>

namespace cpn::theme {

// A colour without alpha; drawn fully opaque.
struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Red, orange, yellow, green, cyan, violet; lane i takes entry i mod 6.
inline constexpr Rgb kLaneColour[6] = {
    {255, 77, 66}, {255, 165, 31}, {240, 220, 60}, {76, 217, 100}, {47, 198, 224}, {184, 108, 255},
};
inline constexpr Rgb kStripField{38, 42, 51};
inline constexpr Rgb kLearnFlash{232, 193, 77};

// Indexed by cpn::Speed: ÷4, ÷2, ×2/3, ×1, ×1.5, ×2, ×3, ×4.
inline constexpr const char* kLabelSpeed[8] = {
    "\xC3\xB7" "4", "\xC3\xB7" "2", "\xC3\x97" "2/3", "\xC3\x97" "1",
    "\xC3\x97" "1.5", "\xC3\x97" "2", "\xC3\x97" "3", "\xC3\x97" "4",
};
// Indexed by cpn::Direction: forward, reverse, ping-pong.
inline constexpr const char* kLabelDirection[3] = {"\xE2\x86\x92", "\xE2\x86\x90", "\xE2\x86\x94"};

inline Rgb laneColour(int lane)
{
    return kLaneColour[((lane % 6) + 6) % 6];
}

inline iplug::igraphics::IColor toColour(Rgb c)
{
    return {255, c.r, c.g, c.b};
}

} // namespace cpn::theme
