/*
 * Turns X key symbols into the two things a key event carries, a Windows-style code and the text
 * it types. The code comes from range arithmetic first and from a table of named keys second, the
 * text from xkbcommon. Both functions depend on the symbol alone and share no state, so either can
 * be called without the other. A symbol may have one result and lack the other: XK_Left gives 37
 * and no text, a Cyrillic letter gives text and code 0.
 */
#include "platform/x11/VirtualKeys.h"

#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <utility>

namespace cpn::x11 {

namespace {

// Left and right modifiers share one code, as do the two Tab and the two Return symbols. The size
// is spelled out: one entry too many does not compile, while one too few leaves a {0, 0} pair that
// maps symbol 0 to 0.
constexpr std::array<std::pair<unsigned long, int>, 52> kNamedKeys{{
    {XK_BackSpace, 8},     {XK_Tab, 9},          {XK_ISO_Left_Tab, 9}, {XK_Return, 13},      {XK_KP_Enter, 13},
    {XK_Shift_L, 16},      {XK_Shift_R, 16},     {XK_Control_L, 17},   {XK_Control_R, 17},   {XK_Alt_L, 18},
    {XK_Alt_R, 18},        {XK_Pause, 19},       {XK_Caps_Lock, 20},   {XK_Escape, 27},      {XK_space, 32},
    {XK_Prior, 33},        {XK_Next, 34},        {XK_End, 35},         {XK_Home, 36},        {XK_Left, 37},
    {XK_Up, 38},           {XK_Right, 39},       {XK_Down, 40},        {XK_Insert, 45},      {XK_Delete, 46},
    {XK_KP_Prior, 33},     {XK_KP_Next, 34},     {XK_KP_End, 35},      {XK_KP_Home, 36},     {XK_KP_Left, 37},
    {XK_KP_Up, 38},        {XK_KP_Right, 39},    {XK_KP_Down, 40},     {XK_KP_Insert, 45},   {XK_KP_Delete, 46},
    {XK_KP_Multiply, 106}, {XK_KP_Add, 107},     {XK_KP_Separator, 108}, {XK_KP_Subtract, 109}, {XK_KP_Decimal, 110},
    {XK_KP_Divide, 111},   {XK_semicolon, 186},  {XK_equal, 187},      {XK_comma, 188},      {XK_minus, 189},
    {XK_period, 190},      {XK_slash, 191},      {XK_grave, 192},      {XK_bracketleft, 219}, {XK_backslash, 220},
    {XK_bracketright, 221}, {XK_apostrophe, 222},
}};

bool within(unsigned long keysym, unsigned long first, unsigned long last)
{
    return keysym >= first && keysym <= last;
}

} // namespace

int virtualKeyOf(unsigned long keysym)
{
    if (within(keysym, XK_0, XK_9))
        return int('0' + (keysym - XK_0));
    if (within(keysym, XK_A, XK_Z))
        return int('A' + (keysym - XK_A));
    // Lower case lands on the capital's code: XK_c is 2 past XK_a, so it gives 'A' + 2 = 67, the
    // same as XK_C.
    if (within(keysym, XK_a, XK_z))
        return int('A' + (keysym - XK_a));
    // Keypad digits keep codes apart from the digit row: XK_KP_5 gives 101, XK_5 gives 53.
    if (within(keysym, XK_KP_0, XK_KP_9))
        return int(96 + (keysym - XK_KP_0));
    if (within(keysym, XK_F1, XK_F24))
        return int(112 + (keysym - XK_F1));
    for (const auto& [symbol, code] : kNamedKeys)
        if (symbol == keysym)
            return code;
    return 0;
}

std::string textOfKeysym(unsigned long keysym)
{
    // xkbcommon knows the characters of every layout's symbols, legacy ones (Cyrillic, Greek, ...) too.
    const uint32_t point = xkb_keysym_to_utf32(xkb_keysym_t(keysym));
    if (point < 0x20 || (point >= 0x7f && point < 0xa0))
        return {}; // nothing, or a control character: Return, Tab, Escape, Delete type no text
    // Eight bytes hold the longest UTF-8 sequence with its terminator. The call returns 0 or less
    // when it wrote no usable text.
    char text[8] = {};
    return xkb_keysym_to_utf8(xkb_keysym_t(keysym), text, sizeof text) > 0 ? std::string(text) : std::string();
}

} // namespace cpn::x11
