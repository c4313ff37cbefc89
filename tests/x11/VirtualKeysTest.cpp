/*
 * Checks two mappings from X keysyms, one to numeric key codes and one to UTF-8 text, each with a
 * table run through a single loop.
 */
#include "platform/x11/VirtualKeys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace cpn::x11 {
namespace {

TEST(VirtualKeys, GivesTheKitsCodes)
{
    // Codes belong to keys rather than characters: XK_a and XK_A both give 65, while the digit 0
    // gives 48 on the main row and 96 on the keypad. Keysyms without a code give 0.
    const struct {
        unsigned long keysym;
        int code;
    } cases[] = {
        {XK_BackSpace, 8},     {XK_Tab, 9},          {XK_Return, 13},       {XK_KP_Enter, 13},   {XK_Escape, 27},
        {XK_space, 32},        {XK_Prior, 33},       {XK_Next, 34},         {XK_Left, 37},       {XK_Up, 38},
        {XK_Right, 39},        {XK_Down, 40},        {XK_Delete, 46},       {XK_0, 48},          {XK_9, 57},
        {XK_a, 65},            {XK_A, 65},           {XK_m, 77},            {XK_M, 77},          {XK_s, 83},
        {XK_z, 90},            {XK_KP_0, 96},        {XK_KP_9, 105},        {XK_KP_Add, 107},    {XK_KP_Subtract, 109},
        {XK_F1, 112},          {XK_F12, 123},        {XK_equal, 187},       {XK_minus, 189},     {XK_bracketleft, 219},
        {XK_bracketright, 221}, {XK_KP_Prior, 33},   {XK_KP_Left, 37},      {XK_Shift_L, 16},    {XK_Control_R, 17},
        {XK_plus, 0},          {XK_eacute, 0},       {XK_VoidSymbol, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, virtualKeyOf(c.keysym)) << std::hex << c.keysym;
}

TEST(VirtualKeys, TypeTheirCharacters)
{
    // Keysyms from 0x01000000 up carry a Unicode code point in their low bits: 0x010020ac is
    // U+20AC, three bytes in UTF-8, and 0x0101f941 is U+1F941, four bytes. 0x0100009f is the
    // control character U+009F, so like Return or Tab it gives no text.
    const struct {
        unsigned long keysym;
        const char* text;
    } cases[] = {
        {XK_a, "a"},           {XK_S, "S"},         {XK_space, " "},      {XK_asciitilde, "~"},
        {XK_KP_Add, "+"},      {XK_KP_Subtract, "-"}, {XK_KP_7, "7"},     {XK_KP_Decimal, "."},
        {XK_KP_Multiply, "*"}, {XK_KP_Divide, "/"}, {XK_eacute, "\xC3\xA9"}, {XK_nobreakspace, "\xC2\xA0"},
        {0x010020ac, "\xE2\x82\xAC"}, {0x0101f941, "\xF0\x9F\xA5\x81"}, {XK_Cyrillic_be, "\xD0\xB1"},
        {XK_Greek_OMEGA, "\xCE\xA9"},  {XK_KP_Space, " "},
        {XK_Return, ""},       {XK_Left, ""},       {XK_F3, ""},          {XK_Shift_L, ""},
        {XK_Delete, ""},       {XK_Tab, ""},        {XK_Escape, ""},      {0x0100009f, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, textOfKeysym(c.keysym)) << std::hex << c.keysym;
}

} // namespace
} // namespace cpn::x11
