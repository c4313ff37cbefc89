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

// A colour drawn with its own opacity over what lies beneath: alpha 0 (unseen) to 255 (opaque).
struct Rgba {
    Rgb rgb;
    std::uint8_t alpha;
};

// Red, orange, yellow, green, cyan, violet; lane i takes entry i mod 6.
inline constexpr Rgb kLaneColour[6] = {
    {255, 77, 66}, {255, 165, 31}, {240, 220, 60}, {76, 217, 100}, {47, 198, 224}, {184, 108, 255},
};

// The window's panel behind everything; the options panel covers the grid nearly opaque in it.
inline constexpr Rgb kPanel{21, 23, 28};
inline constexpr Rgba kOptionsPanel{kPanel, 240};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// Rows, fields and buttons of the strip, the bar, the grid frame and the options.
inline constexpr Rgb kRow{29, 32, 39};
inline constexpr Rgb kCursorRow{44, 49, 60};
inline constexpr Rgb kStripField{38, 42, 51};
inline constexpr Rgb kButton{42, 47, 58};
inline constexpr Rgb kGrip{60, 66, 79}; // the length pill's grip lines

// Text and icons.
inline constexpr Rgb kText{221, 221, 238};
inline constexpr Rgb kDim{153, 170, 170};
inline constexpr Rgb kFieldText{144, 145, 158};
inline constexpr Rgb kMakerText{201, 197, 182}; // the version label and the maker's logo
inline constexpr Rgb kLightInk{238, 238, 238};  // on a lit red or green button
inline constexpr Rgb kDarkInk{17, 17, 17};      // on a lit yellow button

// Lit states.
inline constexpr Rgb kLearnFlash{232, 193, 77};
inline constexpr Rgb kShownPage = kLearnFlash;
inline constexpr Rgb kPlayLit{46, 158, 79};
inline constexpr Rgb kRecordLit{192, 16, 16};
inline constexpr Rgb kMuteLit = kRecordLit;
inline constexpr Rgb kMuteText{192, 96, 96};
inline constexpr Rgb kSoloLit{192, 192, 0};
inline constexpr Rgb kSoloText{184, 184, 0};
inline constexpr Rgb kLitMark{123, 255, 138}; // beside the name of a lane that just played a hit
inline constexpr Rgb kMeterBar{74, 168, 255};

// The grid's cells without a hit.
inline constexpr Rgb kEmptyCell{40, 44, 54};
inline constexpr Rgb kEmptyPlaying{45, 49, 59};

// Values: a lit step's velocity bar, a knob's arc and dot, the ratchet preview's box, bars and numbers.
inline constexpr Rgb kValue{57, 131, 199};
inline constexpr Rgb kOffVelocity{30, 50, 71};
inline constexpr Rgba kPreviewBox{kValue, 17};
inline constexpr Rgba kPreviewBars{kValue, 69};
inline constexpr Rgba kPreviewFaintNumber{kText, 138};

// Knobs, active (value kValue) and inactive; both have a disc of kPanel and a number in kWhite.
inline constexpr Rgb kKnobTrack{58, 64, 76};
inline constexpr Rgb kKnobOutline{106, 112, 128};
inline constexpr Rgb kIdleKnobTrack{32, 35, 42};
inline constexpr Rgb kIdleKnobValue{32, 55, 79};
inline constexpr Rgb kIdleKnobOutline{47, 50, 58};

// The pattern keyboard: inside the capture range black keys are kBlack with kWhite text, white keys take
// kBlack text, as does the shown pattern's key.
inline constexpr Rgb kShownKey{255, 212, 0};
inline constexpr Rgb kWhiteKey{205, 209, 219};
inline constexpr Rgb kWhiteKeyOutside{138, 143, 153};
inline constexpr Rgb kBlackKeyOutside{43, 46, 53};
inline constexpr Rgb kBlackKeyOutsideText{187, 187, 187};
inline constexpr Rgb kBlackKeyOutline{153, 153, 153};

// The zoom corner's handle.
inline constexpr Rgba kCornerAtRest{{200, 200, 200}, 90};
inline constexpr Rgba kCornerUnderMouse{kWhite, 200};
inline constexpr Rgba kCornerDragged{kWhite, 255};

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

inline iplug::igraphics::IColor toColour(Rgba c)
{
    return {c.alpha, c.rgb.r, c.rgb.g, c.rgb.b};
}

} // namespace cpn::theme
