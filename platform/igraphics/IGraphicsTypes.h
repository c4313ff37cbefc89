#pragma once

#include <string>

namespace iplug::igraphics {

enum class EAlign { Near, Center, Far };
enum class EVAlign { Top, Middle, Bottom };
enum class EWinding { CW, CCW };
enum class EFileAction { Open = 0, Save = 1 };
enum class EUIResizerMode { Scale };
enum class ETextStyle { Normal, Bold };
enum class ELineCap { Butt, Round, Square };
enum class ELineJoin { Miter, Round, Bevel };

// A rectangle in unscaled window units: left, top, right, bottom.
struct IRECT {
    float L = 0.0f;
    float T = 0.0f;
    float R = 0.0f;
    float B = 0.0f;

    IRECT() = default;
    IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

    float W() const { return R - L; }
    float H() const { return B - T; }
    float MW() const { return 0.5f * (L + R); }
    float MH() const { return 0.5f * (T + B); }
    // All four zero: the "no rectangle" value, which resets a clip.
    bool Empty() const { return L == 0.0f && T == 0.0f && R == 0.0f && B == 0.0f; }
    bool Contains(float x, float y) const { return L <= x && x < R && T <= y && y < B; }
    IRECT GetPadded(float amount) const { return {L - amount, T - amount, R + amount, B + amount}; }
    IRECT GetVShifted(float dy) const { return {L, T + dy, R, B + dy}; }

    friend bool operator==(const IRECT&, const IRECT&) = default;
};

// A colour with straight (not premultiplied) alpha, channels 0 to 255; built as alpha, red, green, blue.
struct IColor {
    int A = 255;
    int R = 0;
    int G = 0;
    int B = 0;

    IColor() = default;
    IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}

    friend bool operator==(const IColor&, const IColor&) = default;
};

// A text style. mSize is the height from the font's ascender to its descender, in units.
struct IText {
    float mSize = 14.0f;
    IColor mFGColor{255, 0, 0, 0};
    std::string mFont = "Arial";
    EAlign mAlign = EAlign::Center;
    EVAlign mVAlign = EVAlign::Middle;
    float mAngle = 0.0f; // degrees, clockwise about the rectangle's centre
    IColor mTextEntryBGColor{255, 255, 255, 255};
    IColor mTextEntryFGColor{255, 0, 0, 0};

    IText() = default;
    IText(float size, const IColor& colour, const char* font = "Arial", EAlign align = EAlign::Center,
          EVAlign valign = EVAlign::Middle, float angle = 0.0f,
          const IColor& entryBackground = IColor(255, 255, 255, 255),
          const IColor& entryText = IColor(255, 0, 0, 0))
        : mSize(size), mFGColor(colour), mFont(font ? font : ""), mAlign(align), mVAlign(valign),
          mAngle(angle), mTextEntryBGColor(entryBackground), mTextEntryFGColor(entryText)
    {
    }
};

// Buttons and modifier keys held during a mouse event.
struct IMouseMod {
    bool L = false;
    bool R = false;
    bool S = false;
    bool C = false;
    bool A = false;

    IMouseMod() = default;
    IMouseMod(bool left, bool right = false, bool shift = false, bool command = false, bool alt = false)
        : L(left), R(right), S(shift), C(command), A(alt)
    {
    }
};

// A key event: Windows-style virtual-key code, the key's text, and its modifiers. The command flag C is
// Ctrl on Linux.
struct IKeyPress {
    int VK = 0;
    char utf8[5] = {};
    bool S = false;
    bool C = false;
    bool A = false;

    IKeyPress() = default;
    IKeyPress(const char* text, int vk, bool shift = false, bool command = false, bool alt = false);
};

// A solid colour to stroke a path with.
struct IPattern {
    IColor mColor;
    IPattern(const IColor& colour) : mColor(colour) {} // NOLINT: a colour is a pattern
};

// How a path is stroked; there are no dashes.
struct IStrokeOptions {
    ELineCap mCapOption = ELineCap::Butt;
    ELineJoin mJoinOption = ELineJoin::Miter;
    float mMiterLimit = 10.0f;
};

// Virtual-key codes the kit itself acts on.
namespace vk {
inline constexpr int kBack = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kEscape = 27;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kRight = 39;
inline constexpr int kDelete = 46;
inline constexpr int kA = 65;
inline constexpr int kC = 67;
inline constexpr int kV = 86;
inline constexpr int kX = 88;
inline constexpr int kY = 89;
inline constexpr int kZ = 90;
} // namespace vk

} // namespace iplug::igraphics
