#include "platform/iplug/HostKeys.h"

#include <array>
#include <string>
#include <utility>

namespace iplug {
namespace {

// The VST3 interface's virtual-key numbers that the kit and the editor act on, and their Windows codes.
constexpr std::array<std::pair<int, int>, 17> kHostKeys{{
    {1, 8},    // back
    {2, 9},    // tab
    {4, 13},   // return
    {6, 27},   // escape
    {7, 32},   // space
    {9, 35},   // end
    {10, 36},  // home
    {11, 37},  // left
    {12, 38},  // up
    {13, 39},  // right
    {14, 40},  // down
    {15, 33},  // page up
    {16, 34},  // page down
    {19, 13},  // keypad enter
    {22, 46},  // delete
    {35, 107}, // keypad plus
    {37, 109}, // keypad minus
}};
constexpr int kHostEquals = 69;

// The host's modifier flags.
constexpr int kShiftFlag = 1 << 0;
constexpr int kAltFlag = 1 << 1;
constexpr int kCommandFlag = 1 << 2;

int virtualKeyOfCharacter(char16_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return c;
    switch (c) {
    case '=':
    case '+': return 187;
    case '-':
    case '_': return 189;
    case '[':
    case '{': return 219;
    case ']':
    case '}': return 221;
    default: return 0;
    }
}

int virtualKeyOf(char16_t key, int keyCode)
{
    if (keyCode == kHostEquals)
        return 187;
    for (const auto& [host, windows] : kHostKeys)
        if (host == keyCode)
            return windows;
    return virtualKeyOfCharacter(key);
}

// A character of the basic plane that types something; surrogates and control characters type nothing.
std::string utf8Of(char16_t c)
{
    std::string text;
    if (c < 0x20 || c == 0x7f || (c >= 0xd800 && c <= 0xdfff))
        return text;
    if (c < 0x80) {
        text += char(c);
    } else if (c < 0x800) {
        text += char(0xc0 | (c >> 6));
        text += char(0x80 | (c & 0x3f));
    } else {
        text += char(0xe0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3f));
        text += char(0x80 | (c & 0x3f));
    }
    return text;
}

} // namespace

igraphics::IKeyPress keyPressOfHostKey(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers)
{
    return igraphics::IKeyPress(utf8Of(key).c_str(), virtualKeyOf(key, keyCode), (modifiers & kShiftFlag) != 0,
                                (modifiers & kCommandFlag) != 0, (modifiers & kAltFlag) != 0);
}

} // namespace iplug
